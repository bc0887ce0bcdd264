#!/usr/bin/env python3
"""Gives a clan's database a year of made-up history, for the README's pictures: those on the
member list joined over the last fourteen months (two were there before the records began), a
score of former members came and went, some within a month, and the clan wars were fought.
  scripts/demo_history.py RECORDS_FOLDER
The program must have started once on the folder (its database holds the roster) and be closed."""
import datetime
import os
import random
import sqlite3
import sys

folder = sys.argv[1]
db = sqlite3.connect(os.path.join(folder, "Clan.db"))
rng = random.Random(7)
now = datetime.datetime.now(datetime.timezone.utc)


def stamp(t):
    return t.strftime("%Y-%m-%dT%H:%M:%S.000Z")


def some_time(days_ago_max, days_ago_min=0):
    t = now - datetime.timedelta(days=rng.uniform(days_ago_min, days_ago_max))
    # Saves happen in the evening.
    return t.replace(hour=rng.choice([18, 19, 20, 21]), minute=rng.randrange(60), second=0, microsecond=0)


def event(at, kind, name, rank, member, old="", new=""):
    db.execute(
        "INSERT INTO events(at, list, kind, subject, old_value, new_value, how, member_id) "
        "VALUES (?, 'members', ?, ?, ?, ?, 'add', ?)",
        (stamp(at), kind, name, old, new or rank, member))


members = db.execute("SELECT id, name, rank FROM members WHERE left_at IS NULL ORDER BY id").fetchall()
for member_id, name, rank in members[2:]:
    joined = some_time(420)
    event(joined, "joined", name, rank, member_id)
    db.execute("UPDATE members SET joined = ? WHERE id = ?", (joined.date().isoformat(), member_id))

former = ["Quill", "Rask", "Sable", "Tamsin", "Ulric", "Vesna", "Wren", "Xander", "Yara", "Zoltan",
          "Ingrid", "Jory", "Kasimir", "Lorna", "Milo", "Nadia", "Oskar", "Petra"]
for name in former:
    joined = some_time(400, 20)
    stay = rng.choice([3, 9, 14, 22, 45, 80, 120, 200])
    left = min(joined + datetime.timedelta(days=stay), some_time(5))
    rank = rng.choice(["[I]", "[P]", "[P]", "[K]"])
    cur = db.execute("INSERT INTO members(name, rank, entry, joined, left_at) VALUES (?, ?, ?, ?, ?)",
                     (name, rank, "Name: %s | Rank: %s" % (name, rank), joined.date().isoformat(), stamp(left)))
    event(joined, "joined", name, rank, cur.lastrowid)
    event(left, "left", name, rank, cur.lastrowid, old=rank, new="")
results = [("won", 1450, 1210, "Held the east gate all night"), ("lost", 880, 1320, ""),
           ("draw", 1000, 1000, "Rematch asked"), ("won", 1610, 990, "")]
wars = db.execute("SELECT id FROM wars WHERE removed_at IS NULL ORDER BY id").fetchall()
for (war_id,), (result, ours, theirs, notes), days_ago in zip(wars, results, [70, 49, 30, 9]):
    fought = (now - datetime.timedelta(days=days_ago)).date().isoformat()
    db.execute("UPDATE wars SET fought_on = ?, result = ?, our_score = ?, their_score = ?, notes = ? "
               "WHERE id = ?", (fought, result, ours, theirs, notes, war_id))
db.commit()

#include "entry_editor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <limits>

#include "entry_list.h"

namespace vl {

EntryEditor::EntryEditor(const QString& entry, ListKind kind, const QStringList& rankTags, QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto field = [this, row](const QString& text, const QString& hint, int stretch) {
        auto* f = new QLineEdit(text, this);
        f->setMaxLength(std::numeric_limits<int>::max());
        f->setPlaceholderText(hint);
        f->setToolTip(hint);
        row->addWidget(f, stretch);
        return f;
    };

    if (entry.size() > kShownEntryLength) {
        // Only the start of a very long entry is edited, as a field holding all of it would hold
        // the window for as long; the rest stays as it is, and the field says so.
        const qsizetype cut = CutPoint(entry, kShownEntryLength);
        first_ = field(entry.left(cut), QString(), 1);
        tail_ = entry.mid(cut);
        auto* rest = new QLabel(tr("+%L1 more").arg(tail_.size()), this);
        rest->setObjectName(QStringLiteral("entryRest"));
        rest->setToolTip(tr("The entry goes on for %L1 characters more. Only its start is edited here; "
                            "the rest is kept as it is.")
                             .arg(tail_.size()));
        row->addWidget(rest);
    } else if (kind == ListKind::Members) {
        if (const auto m = ParseMemberEntry(entry, rankTags)) {
            form_ = Form::Member;
            first_ = field(m->name, tr("Name"), 3);
            rank_ = new QComboBox(this);
            rank_->setToolTip(tr("Rank"));
            rank_->addItems(rankTags);
            // A rank tag changed since the entry was added is kept as a choice of its own, so
            // that Enter without a change gives back the same entry.
            int chosen = static_cast<int>(rankTags.indexOf(m->rank));
            if (chosen < 0) {
                rank_->addItem(m->rank);
                chosen = rank_->count() - 1;
            }
            rank_->setCurrentIndex(chosen);
            row->addWidget(rank_, 2);
        }
    } else if (const auto w = ParseClanWarEntry(entry)) {
        form_ = Form::ClanWar;
        first_ = field(w->name, tr("Clan name"), 3);
        second_ = field(w->tag, tr("Clan tag"), 2);
    }
    if (!first_) first_ = field(entry, QString(), 1);
    first_->selectAll();
    setFocusProxy(first_);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

void EntryEditor::focusMoved(QWidget* now) {
    // The rank drop-down's list is a window of its own; opening it is not leaving.
    if (left_ || !isVisible() || !now || now == this || isAncestorOf(now) ||
        QApplication::activePopupWidget())
        return;
    left_ = true;
    emit Left();
}

QString EntryEditor::entry() const {
    switch (form_) {
        case Form::Member:
            return MemberEntryText({first_->text(), rank_->currentText()});
        case Form::ClanWar:
            return ClanWarEntryText({first_->text(), second_->text()});
        case Form::Plain:
            break;
    }
    return first_->text() + tail_;
}

EntryDelegate::EntryDelegate(ListKind kind, std::function<QStringList()> rankTags, Commit commit,
                             QObject* parent)
    : QStyledItemDelegate(parent), kind_(kind), rankTags_(std::move(rankTags)), commit_(std::move(commit)) {}

QWidget* EntryDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
    auto* editor = new EntryEditor(index.data(Qt::EditRole).toString(), kind_,
                                   rankTags_ ? rankTags_() : QStringList(), parent);
    // Qt's delegate ends an edit when its editor loses the focus, which a composite editor
    // never has itself: its fields do.
    connect(editor, &EntryEditor::Left, this, [this, editor] {
        emit const_cast<EntryDelegate*>(this)->commitData(editor);
        emit const_cast<EntryDelegate*>(this)->closeEditor(editor);
    });
    return editor;
}

bool EntryDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<EntryEditor*>(object);
    if (!editor || event->type() != QEvent::KeyPress) return QStyledItemDelegate::eventFilter(object, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: {
            editor->finish();
            // The list gets the focus back on the entry, whichever field of the editor had it:
            // Qt hands it back only from the editor's first field, and otherwise it would fall
            // to the next control in the chain.
            QWidget* viewport = editor->parentWidget();
            QWidget* list = viewport ? viewport->parentWidget() : nullptr;
            const bool handled = QStyledItemDelegate::eventFilter(object, event);
            if (list) list->setFocus(Qt::OtherFocusReason);
            return handled;
        }
        default:
            return QStyledItemDelegate::eventFilter(object, event);
    }
}

void EntryDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    if (commit_) commit_(index.row(), static_cast<EntryEditor*>(editor)->entry());
}

void EntryDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex&) const {
    // A row of the list is lower than a field with a frame; the editor stands taller than its
    // row rather than squeeze the text, and stays inside the list.
    const QWidget* area = editor->parentWidget();
    QRect r(0, option.rect.top(), area->width(), std::max(option.rect.height(), editor->sizeHint().height()));
    if (r.bottom() >= area->height()) r.moveBottom(area->height() - 1);
    if (r.top() < 0) r.moveTop(0);
    editor->setGeometry(r);
}

}  // namespace vl

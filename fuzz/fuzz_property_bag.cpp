// The property-bag reader: the input as a JSON object made into a bag, then every accessor on
// every key it holds, in the case it was written and in two others. Reading must never fail,
// and the bag must come back whole through its own JSON.
#include <QFont>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "property_bag.h"

namespace {

void ReadEverything(const vl::PropertyBag& bag, const QString& key) {
    const QFont def;
    (void)bag.contains(key);
    (void)bag.read(key, QJsonValue(7));
    (void)bag.readInt(key, 7);
    (void)bag.readBool(key, true);
    (void)bag.readString(key, QStringLiteral("none"));
    (void)bag.readFont(key, def);
    (void)bag.readPicture(key);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vl::fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QJsonObject obj = QJsonDocument::fromJson(json).object();
    const vl::PropertyBag bag = vl::PropertyBag::FromJson(obj);

    for (const QString& key : bag.keys()) {
        if (!bag.contains(key)) std::abort();
        ReadEverything(bag, key);
        ReadEverything(bag, key.toUpper());
    }
    // Keys match without regard to case, so every key of the object is in the bag.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (!bag.contains(it.key())) std::abort();
        ReadEverything(bag, it.key());
    }

    // The same keys come back, each with its value; keys that differed only in case were one
    // key in the bag already, and only one of their values can survive.
    const vl::PropertyBag back = vl::PropertyBag::FromJson(bag.toJson());
    const std::vector<QString> keys = bag.keys();
    for (const QString& key : back.keys()) {
        if (!bag.contains(key)) std::abort();
    }
    for (const QString& key : keys) {
        if (!back.contains(key)) std::abort();
        if (std::count(keys.begin(), keys.end(), key) == 1 && back.read(key) != bag.read(key)) std::abort();
    }
    return 0;
}

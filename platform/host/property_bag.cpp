#include "property_bag.h"

#include <QBuffer>
#include <QByteArray>
#include <cmath>
#include <limits>

#include "color.h"

namespace vl {

PropertyBag PropertyBag::FromJson(const QJsonObject& obj) {
    PropertyBag bag;
    // The extent leads, as it did when the bag was written. Its keys match without regard to
    // case like every other; a hand-written "_ExtentX" was dropped when only the lower-case
    // spelling was looked up.
    for (const QString& extentKey : {QStringLiteral("_extentx"), QStringLiteral("_extenty")}) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (it.key().toLower() == extentKey) bag.entries_.emplace_back(extentKey, it.value());
        }
    }
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const QString key = it.key().toLower();
        if (key == "_extentx" || key == "_extenty") continue;
        bag.entries_.emplace_back(key, it.value());
    }
    return bag;
}

QJsonObject PropertyBag::toJson() const {
    QJsonObject obj;
    for (const auto& [key, value] : entries_) obj.insert(key, value);
    return obj;
}

bool PropertyBag::contains(const QString& key) const {
    const QString k = key.toLower();
    for (const auto& e : entries_) {
        if (e.first == k) return true;
    }
    return false;
}

QJsonValue PropertyBag::read(const QString& key, const QJsonValue& def) const {
    const QString k = key.toLower();
    for (const auto& e : entries_) {
        if (e.first == k) return e.second;
    }
    return def;
}

void PropertyBag::write(const QString& key, const QJsonValue& value, std::optional<QJsonValue> def) {
    const QString k = key.toLower();
    std::erase_if(entries_, [&](const auto& e) { return e.first == k; });
    if (def && *def == value) return;
    entries_.emplace_back(k, value);
}

int PropertyBag::readInt(const QString& key, int def) const {
    const QJsonValue v = read(key);
    if (v.isBool()) return v.toBool() ? -1 : 0;
    if (v.isString()) return v.toString().toInt();
    if (!v.isDouble()) return def;
    // A real number becomes the nearest integer, a half going to the even one, as everywhere
    // else a real number becomes an integer.
    const double d = std::nearbyint(v.toDouble());
    // Not a number at all (only code can store one; JSON text cannot) is no value either.
    if (std::isnan(d)) return def;
    // Colours are unsigned 32-bit values on disk; keep the bits. A number beyond both the
    // signed and the unsigned 32-bit range cannot be converted and saturates instead.
    if (d > 4294967295.0) return std::numeric_limits<int>::max();
    if (d < -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(static_cast<qint64>(d));
}

bool PropertyBag::readBool(const QString& key, bool def) const {
    const QJsonValue v = read(key);
    if (v.isDouble()) return v.toDouble() != 0;
    return v.isBool() ? v.toBool() : def;
}

QString PropertyBag::readString(const QString& key, const QString& def) const {
    const QJsonValue v = read(key);
    if (v.isDouble()) return QString::number(v.toDouble());
    return v.isString() ? v.toString() : def;
}

QFont PropertyBag::readFont(const QString& key, const QFont& def) const {
    const QJsonValue v = read(key);
    return v.isObject() ? FontFromJson(v.toObject(), def) : def;
}

PicturePtr PropertyBag::readPicture(const QString& key) const {
    const QJsonValue v = read(key);
    if (!v.isString()) return nullptr;
    const QByteArray png = QByteArray::fromBase64(v.toString().toLatin1());
    return std::make_shared<Picture>(png.isEmpty() ? QImage() : QImage::fromData(png, "PNG"));
}

void PropertyBag::writeInt(const QString& key, int v, std::optional<int> def) {
    write(key, v, def ? std::optional<QJsonValue>(*def) : std::nullopt);
}

void PropertyBag::writeBool(const QString& key, bool v, std::optional<bool> def) {
    write(key, v, def ? std::optional<QJsonValue>(*def) : std::nullopt);
}

void PropertyBag::writeString(const QString& key, const QString& v, std::optional<QString> def) {
    write(key, v, def ? std::optional<QJsonValue>(*def) : std::nullopt);
}

void PropertyBag::writeFont(const QString& key, const QFont& f) {
    write(key, FontToJson(f));
}

void PropertyBag::writePicture(const QString& key, const PicturePtr& p) {
    QByteArray png;
    if (p && p->handle() != 0) {
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        p->image().save(&buf, "PNG");
    }
    write(key, QString::fromLatin1(png.toBase64()));
}

void PropertyBag::writeExtent(int widthPx, int heightPx) {
    // 15 twips to the pixel, 1440 twips to the inch, 2540 hundredths of a millimetre to the inch.
    auto himetric = [](int px) { return RoundHalfEven(px * kTwipsPerPixel * 2540.0 / 1440.0); };
    std::erase_if(entries_, [](const auto& e) { return e.first == "_extentx" || e.first == "_extenty"; });
    entries_.insert(entries_.begin(), {QStringLiteral("_extenty"), himetric(heightPx)});
    entries_.insert(entries_.begin(), {QStringLiteral("_extentx"), himetric(widthPx)});
}

std::vector<QString> PropertyBag::keys() const {
    std::vector<QString> out;
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

QJsonObject PropertyBag::FontToJson(const QFont& f) {
    return QJsonObject{{"name", f.family()},   {"size", f.pointSizeF()},     {"bold", f.bold()},
                       {"italic", f.italic()}, {"underline", f.underline()}, {"strikeout", f.strikeOut()}};
}

QFont PropertyBag::FontFromJson(const QJsonObject& obj, const QFont& def) {
    QFont f = def;
    if (obj.contains("name")) f.setFamily(obj.value("name").toString());
    if (obj.contains("size")) f.setPointSizeF(obj.value("size").toDouble());
    f.setBold(obj.value("bold").toBool(false));
    f.setItalic(obj.value("italic").toBool(false));
    f.setUnderline(obj.value("underline").toBool(false));
    f.setStrikeOut(obj.value("strikeout").toBool(false));
    return f;
}

}  // namespace vl

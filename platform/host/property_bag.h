#pragma once

#include <QFont>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "picture.h"

namespace vl {

// The design-time settings of one control. Keys match without regard to case and are stored
// in lower case; a write with a default leaves the key out when the value equals the default,
// a write without one always stores. Values are JSON: integers, booleans, strings, fonts as
// objects and pictures as base64 PNG strings ("" for an empty picture).
class PropertyBag {
public:
    PropertyBag() = default;
    static PropertyBag FromJson(const QJsonObject& obj);
    QJsonObject toJson() const;

    bool contains(const QString& key) const;
    // The stored value, or the default when the key is absent.
    QJsonValue read(const QString& key, const QJsonValue& def = {}) const;
    void write(const QString& key, const QJsonValue& value, std::optional<QJsonValue> def = std::nullopt);

    int readInt(const QString& key, int def) const;
    bool readBool(const QString& key, bool def) const;
    QString readString(const QString& key, const QString& def) const;
    QFont readFont(const QString& key, const QFont& def) const;
    PicturePtr readPicture(const QString& key) const;

    void writeInt(const QString& key, int v, std::optional<int> def = std::nullopt);
    void writeBool(const QString& key, bool v, std::optional<bool> def = std::nullopt);
    void writeString(const QString& key, const QString& v, std::optional<QString> def = std::nullopt);
    void writeFont(const QString& key, const QFont& f);
    void writePicture(const QString& key, const PicturePtr& p);

    // The control's extent in hundredths of a millimetre, stored ahead of everything else.
    void writeExtent(int widthPx, int heightPx);

    // Keys in the order they were written (lower case).
    std::vector<QString> keys() const;

    static QJsonObject FontToJson(const QFont& f);
    static QFont FontFromJson(const QJsonObject& obj, const QFont& def);

private:
    std::vector<std::pair<QString, QJsonValue>> entries_;
};

}  // namespace vl

#pragma once

#include <QFont>
#include <QJsonValue>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "color.h"
#include "picture.h"
#include "property_bag.h"

// What the button and the progress bar share in keeping their design-time settings: the row of
// a property table, and how each kind of value goes into a property bag and comes back.
namespace vl {

// The font of a control that keeps none of its own: the host's (UserControl::controlFont).
struct HostFont {};

// A default a property is read or written with: a number (an integer, a truth value as 0 or 1,
// or a colour) or a text; none (a property without a default is always written, and a picture
// without one reads as none); the system colour `number` as it is at the time; or what the host
// holds at the time.
struct StoredDefault {
    enum class Kind { Value, None, SystemColour, Host };
    std::int64_t number = 0;
    const char* text = nullptr;
    Kind kind = Kind::Value;
};
inline constexpr StoredDefault kNoDefault{.kind = StoredDefault::Kind::None};
inline constexpr StoredDefault kFromHost{.kind = StoredDefault::Kind::Host};
constexpr StoredDefault FromSystem(int index) {
    return {.number = index, .kind = StoredDefault::Kind::SystemColour};
}

// One stored property of a control: the name its change is announced by, the key the property
// bag keeps it under (spelled as saved designs spell it, whatever the case), where the control
// holds the value, its defaults when read and when written, and the control's own flags for
// everything else that goes with it.
template <class Control>
struct StoredProperty {
    using Field = std::variant<int Control::*, bool Control::*, Color Control::*, QString Control::*,
                               PicturePtr Control::*, QFont Control::*, HostFont>;

    const char* name;
    const char* key;
    Field field;
    StoredDefault read;
    StoredDefault write;
    unsigned flags = 0;

    constexpr bool has(unsigned flag) const { return (flags & flag) != 0; }
    QString bagKey() const { return QString::fromLatin1(key); }
};

// The value type a field holds.
template <class Field>
struct StoredTypeOf;
template <class Control, typename T>
struct StoredTypeOf<T Control::*> {
    using type = T;
};
template <>
struct StoredTypeOf<HostFont> {
    using type = QFont;
};
template <class Field>
using StoredType = typename StoredTypeOf<Field>::type;

// The index of the row named `name`; a name without a row is no constant, so a setter that
// names a row that is not there does not compile.
template <class Control, std::size_t N>
consteval std::size_t RowNamed(const std::array<StoredProperty<Control>, N>& table, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (std::string_view(table[i].name) == name) return i;
    }
    throw "no such property";
}

// The same lookup for code that walks a table it only sees at run time.
template <class Control, std::size_t N>
const StoredProperty<Control>* FindRow(const std::array<StoredProperty<Control>, N>& table,
                                       std::string_view name) {
    for (const StoredProperty<Control>& row : table) {
        if (std::string_view(row.name) == name) return &row;
    }
    return nullptr;
}

// The value a control holds for a field, and storing one there. Member pointers reach the
// control's private fields without the names being public.
template <class Control, typename T>
const T& StoredValue(const Control& control, T Control::*field) {
    return control.*field;
}
template <class Control>
const QFont& StoredValue(const Control& control, HostFont) {
    return control.controlFont();
}
template <class Control, typename T>
void Store(Control& control, T Control::*field, std::type_identity_t<T> value) {
    control.*field = std::move(value);
}
template <class Control>
void Store(Control& control, HostFont, const QFont& font) {
    control.setControlFont(font);
}

// A default of the kind Value as a value of the type T: a font or a picture default is a new
// default font or none.
template <typename T>
T DefaultAs(const StoredDefault& d) {
    if constexpr (std::is_same_v<T, QString>) {
        return d.text ? QString::fromLatin1(d.text) : QString();
    } else if constexpr (std::is_same_v<T, QFont> || std::is_same_v<T, PicturePtr>) {
        return T();
    } else {
        return static_cast<T>(d.number);
    }
}

// The value stored under `key`, or `def` where the key is missing or holds no value of the kind.
// Colours are unsigned 32-bit values in the bag, so that a system-colour reference survives as
// the number it is. A missing picture reads as none.
template <typename T>
T ReadStored(const PropertyBag& bag, const QString& key, const T& def) {
    if constexpr (std::is_same_v<T, int>) {
        return bag.readInt(key, def);
    } else if constexpr (std::is_same_v<T, bool>) {
        return bag.readBool(key, def);
    } else if constexpr (std::is_same_v<T, Color>) {
        return static_cast<Color>(bag.readInt(key, static_cast<int>(def)));
    } else if constexpr (std::is_same_v<T, QString>) {
        return bag.readString(key, def);
    } else if constexpr (std::is_same_v<T, QFont>) {
        return bag.readFont(key, def);
    } else {
        static_assert(std::is_same_v<T, PicturePtr>);
        return bag.readPicture(key);
    }
}

// Stores `value` under `key`, leaving it out where it equals `def`; without a default it is
// always stored. The bag compares no fonts or pictures: those are always stored.
template <typename T>
void WriteStored(PropertyBag& bag, const QString& key, const T& value, const std::optional<T>& def) {
    if constexpr (std::is_same_v<T, int>) {
        bag.writeInt(key, value, def);
    } else if constexpr (std::is_same_v<T, bool>) {
        bag.writeBool(key, value, def);
    } else if constexpr (std::is_same_v<T, Color>) {
        const auto number = [](Color c) { return QJsonValue(static_cast<qint64>(c)); };
        bag.write(key, number(value), def ? std::optional<QJsonValue>(number(*def)) : std::nullopt);
    } else if constexpr (std::is_same_v<T, QString>) {
        bag.writeString(key, value, def);
    } else if constexpr (std::is_same_v<T, QFont>) {
        bag.writeFont(key, value);
    } else {
        static_assert(std::is_same_v<T, PicturePtr>);
        bag.writePicture(key, value);
    }
}

}  // namespace vl

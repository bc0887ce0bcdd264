#include "form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "color.h"
#include "property_bag.h"
#include "std_controls.h"
#include "tab_control.h"
#include "user_control.h"

namespace vl {
namespace {

// A label's caption as the name of the control it labels: no mnemonic marks, no closing colon.
QString SpokenLabel(QString caption) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) caption.remove(i, 1);
    }
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
    return caption.trimmed();
}

QColor ToQColor(Color c) {
    return QColor::fromRgb(ToQRgb(c));
}

Qt::Alignment LabelAlignment(const QString& a) {
    if (a == "center") return Qt::AlignHCenter | Qt::AlignTop;
    if (a == "right") return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

// One entry of a design, with what the form has worked out for it.
struct ControlDesign {
    const QJsonObject& entry;
    QWidget* parent;
    const QFont& font;
};
using ControlFactory = std::function<QWidget*(const ControlDesign&)>;

QWidget* MakeLabel(const ControlDesign& d) {
    auto* l = new Label(d.entry.value("caption").toString(), d.parent);
    l->setAlignment(LabelAlignment(d.entry.value("alignment").toString()));
    l->setWordWrap(d.entry.value("wordWrap").toBool(false));
    if (d.entry.contains("foreColor")) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText,
                   ToQColor(static_cast<Color>(d.entry.value("foreColor").toInteger())));
        l->setPalette(p);
    }
    return l;
}

QWidget* MakeTextBox(const ControlDesign& d) {
    auto* t = new TextBox(d.parent);
    t->setText(d.entry.value("text").toString());
    if (d.entry.contains("backColor")) {
        QPalette p = t->palette();
        const QColor base = ToQColor(static_cast<Color>(d.entry.value("backColor").toInteger()));
        p.setColor(QPalette::Base, base);
        // A background of its own needs text that reads on it: under a dark desktop palette
        // the text colour is light, and a white box would show it white on white.
        const bool light = base.lightnessF() >= 0.5;
        p.setColor(QPalette::Text, light ? QColor(Qt::black) : QColor(Qt::white));
        p.setColor(QPalette::Disabled, QPalette::Text,
                   light ? QColor(0x80, 0x80, 0x80) : QColor(0xA0, 0xA0, 0xA0));
        t->setPalette(p);
    }
    return t;
}

QWidget* MakeMultiLineTextBox(const ControlDesign& d) {
    auto* t = new MultiLineTextBox(d.parent);
    t->SetText(d.entry.value("text").toString());
    return t;
}

QWidget* MakeListBox(const ControlDesign& d) {
    return new ListBox(d.parent);
}

QWidget* MakeDropDownList(const ControlDesign& d) {
    return new DropDownList(d.parent);
}

QWidget* MakeTabControl(const ControlDesign& d) {
    auto* tabs = new TabControl(d.parent);
    QStringList captions;
    for (const QJsonValue& c : d.entry.value("tabs").toArray()) captions.append(c.toString());
    tabs->setTabFont(d.font);
    tabs->setTabs(captions, d.entry.value("tabsPerRow").toInt(3),
                  TwipsToPixels(d.entry.value("tabHeight").toInt()));
    return tabs;
}

// Every kind a design may name: the standard controls from the start, the user controls as the
// layers above register them.
QHash<QString, ControlFactory>& Factories() {
    static QHash<QString, ControlFactory> factories{
        {QStringLiteral("Label"), MakeLabel},
        {QStringLiteral("TextBox"), MakeTextBox},
        {QStringLiteral("MultiLineTextBox"), MakeMultiLineTextBox},
        {QStringLiteral("ListBox"), MakeListBox},
        {QStringLiteral("DropDownList"), MakeDropDownList},
        {QStringLiteral("TabControl"), MakeTabControl},
    };
    return factories;
}

}  // namespace

void RegisterUserControlKind(const QString& kind, UserControlFactory factory) {
    Factories().insert(kind, [factory = std::move(factory)](const ControlDesign& d) -> QWidget* {
        UserControl* uc = factory(d.parent);
        uc->setName(d.entry.value("name").toString());
        uc->setUserMode(true);
        uc->setControlFont(d.font);
        if (d.entry.contains("bag")) {
            uc->Restore(PropertyBag::FromJson(d.entry.value("bag").toObject()));
        } else {
            uc->InitNew();
        }
        return uc;
    });
}

Form::Form(QString designResource) : QWidget(nullptr), designResource_(std::move(designResource)) {
    // A fixed dialog frame with a caption but no system menu, no minimise, maximise or close
    // button, kept out of the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

Form::~Form() = default;

std::unique_ptr<Form> Form::FromDesign(QByteArray designJson) {
    auto form = std::make_unique<Form>(QString());
    form->designJson_ = std::move(designJson);
    return form;
}

void Form::Load() {
    if (loaded_) return;
    loaded_ = true;
    build(QJsonDocument::fromJson(designJson_ ? *designJson_ : readDesignResource()).object());
    for (QTimer* t : std::as_const(timers_)) {
        if (t->property("designEnabled").toBool()) t->start();
    }
    OnLoad();
}

QByteArray Form::readDesignResource() const {
    // The program's own designs are compiled in, so one that is missing or unreadable is a
    // broken build, not something a user can mend: a window without its controls must not open.
    QFile file(designResource_);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("Form design %s cannot be opened: %s", qPrintable(designResource_),
               qPrintable(file.errorString()));
    }
    const QByteArray json = file.readAll();
    QJsonParseError error;
    if (!QJsonDocument::fromJson(json, &error).isObject()) {
        qFatal("Form design %s is no JSON object: %s at offset %lld", qPrintable(designResource_),
               qPrintable(error.errorString()), static_cast<long long>(error.offset));
    }
    return json;
}

QWidget* Form::control(const QString& name) const {
    QWidget* found = controls_.value(name);
    if (!found) failLookup("control", name, nullptr);
    return found;
}

QTimer* Form::timer(const QString& name) const {
    QTimer* found = timers_.value(name);
    if (!found) failLookup("timer", name, nullptr);
    return found;
}

void Form::failLookup(const char* what, const QString& name, const char* kind) const {
    const QString design =
        designResource_.isEmpty() ? QStringLiteral("handed over as bytes") : designResource_;
    const QString ofKind = kind ? QStringLiteral(" of kind %1").arg(QLatin1String(kind)) : QString();
    qFatal("Form %s (design %s) has no %s named \"%s\"%s", qPrintable(objectName()), qPrintable(design), what,
           qPrintable(name), qPrintable(ofKind));
    // Qt 6.4 does not declare qFatal as never returning, though it always aborts.
    std::abort();
}

void Form::Show() {
    Load();
    if (unloaded_) return;
    placeOnScreen();
    show();
    raise();
    activateWindow();
}

QPoint Form::CentredPosition(QSize size) {
    QRect r(QPoint(), size);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        r.moveCenter(screen->availableGeometry().center());
    return r.topLeft();
}

void Form::placeOnScreen() {
    if (QGuiApplication::primaryScreen()) move(CentredPosition(size()));
}

void Form::setMenuBar(QMenuBar* bar) {
    menuBar_ = bar;
    // The desktop's menu font, not the one the design gives the form's controls.
    bar->setFont(QApplication::font(bar));
}

void Form::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutClient();
}

void Form::layoutClient() {
    if (drawsFrame_) return;
    if (menuBar_ && client_) {
        const int top = menuBar_->height();
        menuBar_->setGeometry(0, 0, width(), top);
        client_->setGeometry(0, top, width(), height() - top);
    }
    const QSize clientGrowth = clientArea()->size() - designedClient_;
    for (const Anchored& a : anchored_) {
        const QSize growth = a.holder ? a.holder->size() - a.holderDesigned : clientGrowth;
        QRect r = a.designed;
        // Held by both edges of a side it grows; by the far one only, it moves.
        if (a.edges & Qt::RightEdge) {
            if (a.edges & Qt::LeftEdge) {
                r.setWidth(r.width() + growth.width());
            } else {
                r.translate(growth.width(), 0);
            }
        }
        if (a.edges & Qt::BottomEdge) {
            if (a.edges & Qt::TopEdge) {
                r.setHeight(r.height() + growth.height());
            } else {
                r.translate(0, growth.height());
            }
        }
        a.widget->setGeometry(r);
    }
}

void Form::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (!drawsFrame_) return;
    // A raised dialog frame: two bevelled rings in the desktop's 3-D colours, then one of the
    // face colour, so it follows a dark or high-contrast palette as the rest of the window does.
    QPainter p(this);
    const QPalette& pal = palette();
    QRect ring = rect();
    const std::array<std::pair<QColor, QColor>, 2> bevels = {{
        {pal.color(QPalette::Midlight), pal.color(QPalette::Shadow)},
        {pal.color(QPalette::Light), pal.color(QPalette::Dark)},
    }};
    for (const auto& [light, dark] : bevels) {
        p.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), light);
        p.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), light);
        p.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), dark);
        p.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), dark);
        ring.adjust(1, 1, -1, -1);
    }
    p.setPen(pal.color(QPalette::Button));
    p.drawRect(ring.adjusted(0, 0, -1, -1));
}

void Form::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    for (QTimer* t : std::as_const(timers_)) t->stop();
    for (QWidget* w : std::as_const(controls_)) {
        if (auto* uc = qobject_cast<UserControl*>(w)) uc->Terminate();
    }
    close();
    deleteLater();
}

void Form::build(const QJsonObject& design) {
    setObjectName(design.value("name").toString());
    if (design.contains("caption")) setWindowTitle(design.value("caption").toString());
    if (design.value("titleBar").toBool(true) == false) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    }
    if (design.contains("backColor")) {
        QPalette p = palette();
        p.setColor(QPalette::Window, ToQColor(static_cast<Color>(design.value("backColor").toInteger())));
        setPalette(p);
        setAutoFillBackground(true);
    }
    if (design.contains("icon")) setWindowIcon(QIcon(design.value("icon").toString()));
    if (design.contains("font")) setFont(PropertyBag::FontFromJson(design.value("font").toObject(), font()));
    const QSize client(TwipsToPixels(design.value("clientWidth").toInt()),
                       TwipsToPixels(design.value("clientHeight").toInt()));
    designedClient_ = client;
    if (windowFlags() & Qt::FramelessWindowHint) {
        drawsFrame_ = true;
        client_ = new QWidget(this);
        client_->setGeometry(kDialogFrame, kDialogFrame, client.width(), client.height());
        designedSize_ = client.grownBy({kDialogFrame, kDialogFrame, kDialogFrame, kDialogFrame});
    } else if (menuBar_) {
        client_ = new QWidget(this);
        const int top = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, client.width(), top);
        client_->setGeometry(0, top, client.width(), client.height());
        designedSize_ = client.grownBy({0, top, 0, 0});
    } else {
        designedSize_ = client;
    }
    if (design.value("sizable").toBool(false) && !drawsFrame_) {
        // Its frame may be dragged larger, and maximised; never smaller than designed.
        setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
        setMinimumSize(designedSize_);
        resize(designedSize_);
    } else {
        setFixedSize(designedSize_);
    }

    const QJsonArray specs = design.value("controls").toArray();
    for (const QJsonValue& v : specs) {
        const QJsonObject entry = v.toObject();
        const QString kind = entry.value("kind").toString();
        const QString name = entry.value("name").toString();
        if (kind == "Timer") {
            auto* t = new QTimer(this);
            t->setObjectName(name);
            t->setTimerType(Qt::PreciseTimer);
            t->setInterval(entry.value("interval").toInt());
            t->setProperty("designEnabled", entry.value("enabled").toBool(true));
            timers_.insert(name, t);
            continue;
        }
        QWidget* parent = clientArea();
        if (entry.contains("container")) {
            auto* tabs = qobject_cast<TabControl*>(controls_.value(entry.value("container").toString()));
            // A tab the control does not have leaves the control on the form, as a container that
            // is no tab control does; without a parent it would be a window of its own that
            // nobody shows or deletes.
            if (QWidget* page = tabs ? tabs->page(entry.value("tab").toInt()) : nullptr) parent = page;
        }
        if (QWidget* w = makeControl(entry, parent)) {
            controls_.insert(name, w);
            anchor(w, entry, parent == clientArea() ? nullptr : parent->parentWidget());
        }
    }
    linkControls(specs);
}

void Form::anchor(QWidget* w, const QJsonObject& entry, QWidget* holder) {
    static const QHash<QString, Qt::Edge> kEdges{{QStringLiteral("left"), Qt::LeftEdge},
                                                 {QStringLiteral("top"), Qt::TopEdge},
                                                 {QStringLiteral("right"), Qt::RightEdge},
                                                 {QStringLiteral("bottom"), Qt::BottomEdge}};
    if (!entry.contains("anchor")) return;
    Qt::Edges edges;
    for (const QJsonValue& v : entry.value("anchor").toArray())
        edges |= kEdges.value(v.toString(), Qt::Edge{});
    // Held by its left and top only, it stays where it was designed, as any other control does.
    if (!(edges & (Qt::RightEdge | Qt::BottomEdge))) return;
    anchored_.push_back({w, w->geometry(), holder, holder ? holder->size() : QSize(), edges});
}

void Form::linkControls(const QJsonArray& specs) {
    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const QJsonValue& v : specs) {
        const QJsonObject entry = v.toObject();
        QWidget* w = controls_.value(entry.value("name").toString());
        if (!w) continue;
        if (entry.contains("accessibleName")) w->setAccessibleName(entry.value("accessibleName").toString());
        if (entry.contains("tabIndex")) tabOrder.emplace_back(entry.value("tabIndex").toInt(), w);
        // A label names the control it stands beside, for a screen reader and for its mnemonic.
        auto* label = qobject_cast<QLabel*>(w);
        QWidget* buddy = controls_.value(entry.value("buddy").toString());
        if (!label || !buddy) continue;
        label->setBuddy(buddy);
        if (buddy->accessibleName().isEmpty()) buddy->setAccessibleName(SpokenLabel(label->text()));
    }
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
}

QWidget* Form::makeControl(const QJsonObject& entry, QWidget* parent) {
    const QString kind = entry.value("kind").toString();
    const QRect geometry(
        TwipsToPixels(entry.value("left").toInt()), TwipsToPixels(entry.value("top").toInt()),
        TwipsToPixels(entry.value("width").toInt()), TwipsToPixels(entry.value("height").toInt()));
    const QFont font = entry.contains("font")
                           ? PropertyBag::FontFromJson(entry.value("font").toObject(), this->font())
                           : this->font();
    const auto factory = Factories().constFind(kind);
    QWidget* w =
        factory != Factories().cend() ? (*factory)({entry, parent, font}) : createControl(kind, parent);
    if (!w) return nullptr;
    w->setObjectName(entry.value("name").toString());
    if (!qobject_cast<UserControl*>(w)) w->setFont(font);
    w->setGeometry(geometry);
    return w;
}

QWidget* Form::createControl(const QString&, QWidget*) {
    return nullptr;
}

}  // namespace vl

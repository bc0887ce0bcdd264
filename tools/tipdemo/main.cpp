// A manual look at the button's tooltip and about window on a real display:
//   vorlund-tipdemo balloon|plain|about
// The pointer is moved onto the button so that its tip comes up after the desktop's delay.

#include <QApplication>
#include <QCursor>
#include <QJsonObject>
#include <QTimer>
#include <QWidget>

#include "controls/button/button.h"
#include "property_bag.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("balloon");

    QWidget form;
    form.setWindowTitle(QStringLiteral("Tooltip demo"));
    form.setGeometry(120, 120, 420, 200);
    auto* b = new vl::Button(&form);
    b->setName(QStringLiteral("cmdSaveMembers"));
    b->setToolTipText(QStringLiteral("Writes the roster & the rank tags to disk"));
    QJsonObject design{{"style", 5}, {"caption", "Save Members"}, {"ttforecolor", 0}, {"ttbackcolor", 0}};
    if (what == QStringLiteral("balloon")) {
        design.insert("tooltiptype", 1);
        design.insert("tooltiptitle", "Members");
        design.insert("tooltipicon", 1);
    } else {
        design.insert("tooltiptype", 0);
    }
    b->Restore(vl::PropertyBag::FromJson(design));
    b->setGeometry(40, 40, 140, 36);
    form.show();

    if (what == QStringLiteral("about")) {
        QTimer::singleShot(300, b, [b] { b->About(); });
        // Each click of the button asks again, as a program offering it on a button does.
        QObject::connect(b, &vl::Button::Click, b, [b] { b->About(); });
    } else {
        QTimer::singleShot(300, b, [b] { QCursor::setPos(b->mapToGlobal(QPoint(30, 12))); });
        QTimer::singleShot(400, b, [b] { QCursor::setPos(b->mapToGlobal(QPoint(32, 14))); });
    }
    return app.exec();
}

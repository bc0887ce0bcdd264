#include <QApplication>

#include "app/clan_store.h"
#include "app/control_kinds.h"
#include "app/frm_main.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vl::RegisterControlKinds();
    auto* main = new vl::frmMain(vl::ClanStore::ForProgram());
    main->Show();
    const int rc = QApplication::exec();
    delete main;
    return rc;
}

/*
 * Puts the program's questions to the user through modal dialogs and turns each outcome into a
 * plain bool, enum or string. The class keeps no state, so the calls can come in any order. The
 * dialogs run their own event loop until they are answered, while endProgram only asks the main
 * loop to stop.
 */
#include "prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "std_controls.h"

namespace vl {

void DesktopPrompts::message(QWidget* parent, const QString& text, const QString& title) {
    MsgBox(parent, text, title);
}

bool DesktopPrompts::question(QWidget* parent, const QString& text, const QString& title) {
    return AskYesNo(parent, text, title);
}

bool DesktopPrompts::offer(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box without a button counts as its escape button, so that gives No as well.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Prompts::SaveChoice DesktopPrompts::saveChanges(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Warning, title, text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChoice::Save;
        case QMessageBox::Discard:
            return SaveChoice::Discard;
        // Everything but Save and Discard ends as Cancel, so closing the box does not lose the
        // changes.
        default:
            return SaveChoice::Cancel;
    }
}

QString DesktopPrompts::chooseFile(QWidget* parent, bool forSaving, const QString& title,
                                   const QString& suggested, const QString& filter) {
    // For saving, the suggested file name is filled in too. For opening, only its folder is used:
    // "/a/b.txt" starts the dialog in "/a".
    return forSaving
               ? QFileDialog::getSaveFileName(parent, title, suggested, filter)
               : QFileDialog::getOpenFileName(parent, title, QFileInfo(suggested).absolutePath(), filter);
}

QString DesktopPrompts::chooseFolder(QWidget* parent, const QString& title, const QString& suggested) {
    return QFileDialog::getExistingDirectory(parent, title, suggested);
}

QString DesktopPrompts::askText(QWidget* parent, const QString& title, const QString& label,
                                const QString& suggested) {
    // After trimming, a line of nothing but spaces is the same to the caller as a cancelled
    // dialog.
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, suggested).trimmed();
}

void DesktopPrompts::endProgram() {
    // exit returns to the caller, and the program leaves its event loop only when control gets
    // back there. Code after this call still runs.
    QCoreApplication::exit(0);
}

}  // namespace vl

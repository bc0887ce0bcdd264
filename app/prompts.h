#pragma once

#include <QString>

class QWidget;

namespace vl {

// What the windows ask of the user and of the desktop: messages, questions, a file to read or
// write, and the end of the program. The windows are handed one, so that a test can answer in
// the user's place without a modal window waiting on nobody.
class Prompts {
public:
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~Prompts() = default;

    // A modal message with the text, the title and an OK button.
    virtual void message(QWidget* parent, const QString& text, const QString& title) = 0;
    // A modal question with Yes and No, No the default; true when the user chose Yes.
    virtual bool question(QWidget* parent, const QString& text, const QString& title) = 0;
    // A modal question that offers something back, with Yes the default and Escape for No; true
    // when the user chose Yes.
    virtual bool offer(QWidget* parent, const QString& text, const QString& title) = 0;
    // Whether to save changes before something that would lose them: Save, Discard or Cancel,
    // Save the default and Escape cancelling.
    virtual SaveChoice saveChanges(QWidget* parent, const QString& text, const QString& title) = 0;
    // A file to write (`forSaving`) or to read, starting at `suggested` and offering what
    // `filter` names; empty when the user cancelled.
    virtual QString chooseFile(QWidget* parent, bool forSaving, const QString& title,
                               const QString& suggested, const QString& filter) = 0;
    // A folder, starting at `suggested`; empty when the user cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& title, const QString& suggested) = 0;
    // A line of text, `suggested` filled in; empty when the user cancelled or left it empty.
    virtual QString askText(QWidget* parent, const QString& title, const QString& label,
                            const QString& suggested) = 0;
    // Ends the program.
    virtual void endProgram() = 0;
};

// The desktop's own: Qt's message boxes and file dialogs, and the end of the event loop.
class DesktopPrompts final : public Prompts {
public:
    void message(QWidget* parent, const QString& text, const QString& title) override;
    bool question(QWidget* parent, const QString& text, const QString& title) override;
    bool offer(QWidget* parent, const QString& text, const QString& title) override;
    SaveChoice saveChanges(QWidget* parent, const QString& text, const QString& title) override;
    QString chooseFile(QWidget* parent, bool forSaving, const QString& title, const QString& suggested,
                       const QString& filter) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& suggested) override;
    QString askText(QWidget* parent, const QString& title, const QString& label,
                    const QString& suggested) override;
    void endProgram() override;
};

}  // namespace vl

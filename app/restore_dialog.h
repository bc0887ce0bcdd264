#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

#include "app/backups.h"

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace vl {

// Lists the kept versions of one record group, newest first, each with its time and its size
// in entries, and shows the first entries of the one selected. It only chooses: the caller
// restores the chosen version once the dialog is accepted.
class RestoreDialog : public QDialog {
    Q_OBJECT

public:
    struct Version {
        BackupVersion backup;
        qint64 entries = 0;  // -1 when the file could not be read
    };
    struct Setup {
        QString what;          // "member list"
        QString countTitle;    // "Entries"
        QString previewTitle;  // "Its first entries:"
        // The first entries of a version, as they will appear.
        std::function<QStringList(const QString& path)> preview;
    };

    RestoreDialog(QList<Version> versions, Setup setup, QWidget* parent);

    // Opens a dialog in place of the one `slot` holds, which follows it and is null again once it
    // closes; `owner` holds `slot` and ends the dialog's calls back when it goes. A Restore hands
    // the chosen version's path to `restore`.
    static void OpenIn(RestoreDialog*& slot, QObject* owner, QList<Version> versions, Setup setup,
                       QWidget* parent, std::function<void(const QString& path)> restore);

    // The version selected now, empty when none is.
    QString chosenPath() const;
    QTreeWidget* versionList() const { return list_; }
    QPushButton* restoreButton() const { return restore_; }
    QPlainTextEdit* previewBox() const { return preview_; }

    static constexpr int kPreviewEntries = 20;

private:
    void showSelected();

    QList<Version> versions_;
    Setup setup_;
    QTreeWidget* list_ = nullptr;
    QPlainTextEdit* preview_ = nullptr;
    QLabel* previewTitle_ = nullptr;
    QPushButton* restore_ = nullptr;
};

}  // namespace vl

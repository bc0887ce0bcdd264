#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QWidget;

namespace vl {

class ImportDialog;
class ListDocument;

// The way out to and in from CSV files, for one list. An import lands in the list's history as
// one step; nothing here writes a list file.
class ListExchange : public QObject {
    Q_OBJECT

public:
    // The rank tags as the rank boxes hold them now, and the rank chosen for adding (members).
    struct Ranks {
        std::function<QStringList()> tags;
        std::function<QString()> chosen;
        // Told of each imported entry that came with the date the member joined.
        std::function<void(const QString& entry, const QDate& joined)> joined;
    };

    ListExchange(ListDocument& document, Ranks ranks);
    ~ListExchange() override;

    // Asks for a file, then writes the list to it as CSV.
    void exportList();
    bool exportTo(const QString& path);
    // Asks for a file, reads it, and shows what it would bring in.
    void importList();
    bool importFrom(const QString& path);

    ImportDialog* importDialog() const { return importDialog_; }
    QAction* exportAction() const { return export_; }
    QAction* importAction() const { return import_; }

private:
    QWidget* window() const;
    // The folder this list's file dialogs last went to, or the user's documents.
    QString lastFolder() const;
    void rememberFolder(const QString& path) const;

    ListDocument& document_;
    Ranks ranks_;
    QAction* export_ = nullptr;
    QAction* import_ = nullptr;
    ImportDialog* importDialog_ = nullptr;
};

}  // namespace vl

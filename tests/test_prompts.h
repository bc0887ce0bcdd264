#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "app/prompts.h"

namespace vl::test {

struct Message {
    QString text;
    QString title;
};

// Answers in the user's place: every message, question and offer is recorded, every question and
// offer is answered with `answer` (No unless a test says Yes), every offer to save with `saveChoice`
// (Discard unless a test says otherwise), every file choice with `chosenFile`, and the end of the
// program only counted.
class RecordingPrompts final : public Prompts {
public:
    void message(QWidget*, const QString& text, const QString& title) override {
        messages.push_back({text, title});
    }
    bool question(QWidget*, const QString& text, const QString& title) override {
        questions.push_back({text, title});
        return answer;
    }
    bool offer(QWidget*, const QString& text, const QString& title) override {
        offers.push_back({text, title});
        if (whileOffered) whileOffered();
        return answer;
    }
    SaveChoice saveChanges(QWidget*, const QString& text, const QString& title) override {
        saveQuestions.push_back({text, title});
        return saveChoice;
    }
    QString chooseFile(QWidget*, bool, const QString&, const QString& suggested, const QString&) override {
        suggestions.push_back(suggested);
        return chosenFile;
    }
    QString chooseFolder(QWidget*, const QString&, const QString& suggested) override {
        suggestions.push_back(suggested);
        return chosenFolder;
    }
    QString askText(QWidget*, const QString& title, const QString&, const QString&) override {
        textQuestions.push_back({{}, title});
        return typedText;
    }
    void endProgram() override { ++exits; }

    std::vector<Message> messages;
    std::vector<Message> questions;
    std::vector<Message> offers;
    // Runs while an offer is open, as whatever else could happen meanwhile.
    std::function<void()> whileOffered;
    bool answer = false;
    // Asked whether to save before closing, answered with `saveChoice`.
    std::vector<Message> saveQuestions;
    SaveChoice saveChoice = SaveChoice::Discard;
    QString chosenFile;
    QString chosenFolder;
    std::vector<Message> textQuestions;
    QString typedText;
    // Where each file and folder choice started.
    std::vector<QString> suggestions;
    int exits = 0;
};

}  // namespace vl::test

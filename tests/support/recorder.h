#pragma once
// A message sink for tests: records every box and question and answers questions from a
// script (the default answer when the script is empty); file prompts likewise.

#include "platform/ui/messages.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

struct RecordedMessage
{
    QString text;
    QString caption;
    ui::Icon icon = ui::Icon::None;
    bool question = false;
    bool inTransaction = false;   // what `transactionOpen` said when it was shown
};

class RecorderSink : public ui::Sink
{
public:
    RecorderSink() { ui::setSink(this); }
    ~RecorderSink() override { ui::setSink(nullptr); }

    void message(const QString &text, const QString &caption, ui::Icon icon) override
    {
        messages.push_back({text, caption, icon, false, transactionOpen && transactionOpen()});
    }
    ui::Answer ask(const QString &text, const QString &caption, ui::Icon icon, ui::Buttons,
                   ui::Answer defaultAnswer) override
    {
        messages.push_back({text, caption, icon, true, transactionOpen && transactionOpen()});
        if (answers.empty())
            return defaultAnswer;
        const ui::Answer a = answers.front();
        answers.pop_front();
        return a;
    }

    // Save-file prompts: the caption is recorded, the answer comes from `fileNames` ("" when
    // the script is empty: the user gave up).
    QString saveFileName(const QString &caption, const QString &, const QString &filter) override
    {
        filePrompts.push_back(caption);
        fileFilters.push_back(filter);
        if (fileNames.empty())
            return {};
        const QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }

    // Open-file prompts: likewise, from `openNames`.
    QString openFileName(const QString &caption, const QString &filter) override
    {
        filePrompts.push_back(caption);
        fileFilters.push_back(filter);
        if (openNames.empty())
            return {};
        const QString name = openNames.front();
        openNames.pop_front();
        return name;
    }

    const RecordedMessage &last() const { return messages.back(); }
    bool empty() const { return messages.empty(); }
    void clear() { messages.clear(); }

    std::vector<RecordedMessage> messages;
    std::deque<ui::Answer> answers;
    // Asked at every box and question when set (a test that checks no transaction is held
    // while the user decides sets it to the connection's own test).
    std::function<bool()> transactionOpen;
    std::vector<QString> filePrompts;
    std::vector<QString> fileFilters;   // the file types each prompt offered
    std::deque<QString> fileNames;
    std::deque<QString> openNames;
};

#pragma once
// The list of the private settings: what the file made on first start holds and what
// "zorvan --help" names.

#include <QByteArray>
#include <QList>

// One setting of the private file: its "section/key", the environment variable that wins
// over it, its default as the file would hold it ("" none or computed, see the
// description) and one sentence on what it is.
struct PrivateSetting
{
    const char *key;
    const char *variable;
    const char *defaultValue;
    const char *description;
};

// Every setting loadPrivateSettings reads, in the order of the file's sections.
const QList<PrivateSetting> &privateSettingsCatalogue();

// The file created on first start: every setting of the catalogue under its section, its
// description and variable in a comment, then the key with its default, commented out.
QByteArray privateSettingsTemplate();

#pragma once
// The property characteristics the LugarCerto portal feed expects, with their XML tags:
// built once when the program starts and freed when it ends.

#include <QString>
#include <vector>

struct TCaracsLugarCerto
{
    QString caption;
    QString tag;     // XML tag of the feed
    QString kind;    // "qtd" quantity, "val" value, "sn" yes/no
};

inline std::vector<TCaracsLugarCerto> gCaracsLugarCerto;

// Fills gCaracsLugarCerto with its 23 entries in the feed's order (again from empty when
// called twice).
void fgCarregaCaracsLugarCerto();
void fgLiberaCaracsLugarCerto();

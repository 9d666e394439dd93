#pragma once
// What the web database refresh and the site's MySQL replication read from the agency
// database: the same rows, in the same order, for both targets.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Query;

// The characteristics the site shows, with their descriptions.
void abreCaracteristicasSiteWeb(Query &q);
// The property row with its street type and the name of the branch holding its keys.
void abreImovelOrigemWeb(Query &imo, int imoIsn);
// The property's characteristic values the site shows.
void abreCaracteristicasImovelWeb(Query &q, int imoIsn);
// The property's photos shown on the web, in their order.
void abreFotosImovelWeb(Query &q, int imoIsn);
// Key movements of state 4 over the last 45 days, the whole of today included.
void abreChavesRecentesImovelWeb(Query &q, int imoIsn);
// The owners of the administration contract: their keys, in the database's order.
QList<int> proprietariosContratoWeb(int ctaIsn);
// The reservation, highlight, surroundings and detail columns of the property row
// (opened by abreImovelOrigemWeb), as both web tables store them.
QList<QPair<QString, QVariant>> camposDestaqueImovelWeb(const Query &imo, int imoIsn);

#pragma once
// The agency web-site database, which the site reads its listed people from: an SQLite file
// with the site's tables (path in the private settings, see webDatabaseFile()), opened on
// its own connection so that queries reach it by name:
//
//   fgAbreBancoWeb();                               // creates the file when missing
//   Query q(kConexaoBancoWeb);
//   q.sql("SELECT PES.* FROM TAB_PES PES WHERE PES.PES_ISN = :pPesIsn");
//   ...
//   fgFechaBancoWeb();
//
// A new file is created with the whole layout (fgLayoutBancoWeb): the people and rent
// information the people and property searches write, and the catalogue and properties of
// the available-properties refresh, the tables of a property's rows indexed by the property. Files of an older layout may lack columns (the e-mail
// and phones of TAB_PES, the later columns of TAB_IMO); those are never altered. A file
// without the rent information table (TAB_INF) gets it when opened; nothing else of an
// existing file is altered.

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

inline const QString kConexaoBancoWeb = QStringLiteral("VELMAROWEB");

// The columns of the site's people table, in the order a new file creates them; PES_ISN
// (the person's key in the customer database) is the integer key, every other one text.
const QStringList &fgColunasPessoasWeb();

// The columns of the site's rent information table, in order: INF_ISN, PES_ISN_INQ and
// PES_ISN_PROP are integers, every other one text.
const QStringList &fgColunasInformacoesWeb();

// One column of the web layout and its kind.
struct ColunaBancoWeb
{
    enum Tipo { Inteiro, Texto, Dinheiro, DataHora };
    QString nome;
    Tipo tipo = Texto;
};
// One table of the web layout; `chave` is its integer primary key ("" for none).
struct TabelaBancoWeb
{
    QString nome;
    QString chave;
    QList<ColunaBancoWeb> colunas;
};
// The whole layout, in the order a new file creates it: TAB_SEC, TAB_BSC, TAB_TIM,
// TAB_DTE, TAB_CAR, TAB_DCA, TAB_IMO, TAB_IMC, TAB_IMI, TAB_HCH, TAB_PIM, TAB_PES, TAB_INF.
const QList<TabelaBancoWeb> &fgLayoutBancoWeb();
// The table names of the layout, in that order.
QStringList fgTabelasBancoWeb();
// The CREATE TABLE statement of a table of the layout (names only, no values).
QString fgCriacaoTabelaBancoWeb(const TabelaBancoWeb &tabela);

// The configured file, and whether it exists.
QString fgArquivoBancoWeb();
bool fgBancoWebExiste();

// Opens the file on the connection kConexaoBancoWeb (an open one stays as it is). A missing
// file is created with the whole layout, in a folder that must exist. A file that is no
// database, or that another program holds for longer than the database wait
// (db/statement_timeout), is refused here. Throws DbError.
void fgAbreBancoWeb();
// Why the web file could not be used, in one sentence for the user: a file that is no
// database, one that another program holds, one that cannot be opened or written; the
// engine's own text otherwise.
QString fgMotivoBancoWeb(const std::exception &e);
// Closes the connection (nothing when it is not open).
void fgFechaBancoWeb();

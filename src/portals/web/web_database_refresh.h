#pragma once
// "Atualização de dados para a Internet": the available properties of the search's tree,
// with the catalogue the site needs to show them, into the agency's web database file
// (core/portals/web_database.h), which must exist:
//
//   1. the owners of the listed properties into TAB_PES, in a transaction of their own;
//   2. the catalogue (zones and their districts, types, highlight kinds, characteristics
//      and their values) emptied and written again, then every property of status 4 with
//      its characteristic values, photos, recent key movements and owners, all in one
//      transaction: the file is either fully refreshed or left as it was.
//
// The zone classes are shared with the site's MySQL refresh.

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// One district of a zone.
struct TBairroZona
{
    int BscIsn = 0;      // the zone-district link
    int BaiIsn = 0;
    int LocIsn = 0;
    QString NomeExtenso; // BAI_NOM_EXT
    QString NomeAbreviado; // BAI_NOM_ABR
};

// A zone of the city and its districts; the zone owns them.
class TRegiao
{
public:
    TRegiao(int secIsn, const QString &descricao) : Isn(secIsn), Descricao(descricao) {}

    // Appends the zone's districts in the order the database gives them. A database error
    // is logged and the districts read so far stay.
    void CarregaBairros();

    int Isn = 0;
    QString Descricao;
    // Created with the first district; null while the zone has none.
    std::unique_ptr<QList<TBairroZona>> Bairros;
};

class TfrmAtuBDWebImoveis : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAtuBDWebImoveis(QWidget *parent = nullptr);

    // Set by the caller: the search's tree (read only) and the number of properties in it.
    const QTreeWidget *ArvoreImoveis = nullptr;
    int QuantidadeImoveis = 0;

    // "&Atualizar": the owners, then the catalogue and properties; tells how it ended.
    void bbtAtualizarClick();
    // Each answers true on success; a failure is logged, shown and rolled back.
    bool AtualizaProprietariosWeb();
    bool AtualizaImoveisWeb();

    int Inclusoes() const { return m_inclusoes; }
    int Atualizacoes() const { return m_atualizacoes; }

    QLabel *imgFigura = nullptr;
    QLabel *lbInclusoes = nullptr;
    QLabel *lbAtualizacoes = nullptr;
    QLabel *stxQtdInc = nullptr;
    QLabel *stxQtdAtu = nullptr;
    QProgressBar *gagProgresso = nullptr;
    QLabel *lbMsg = nullptr;
    QPushButton *bbtAtualizar = nullptr;
    QPushButton *bbtCancelar = nullptr;
    QPushButton *bbtFechar = nullptr;

private:
    bool GravaImovelWeb(int imoIsn, int tipoOperacao);
    void mostraContadores();
    void mostraMensagem(const QString &texto);
    void avanca();

    int m_inclusoes = 0;
    int m_atualizacoes = 0;
    bool m_rodando = false;
};

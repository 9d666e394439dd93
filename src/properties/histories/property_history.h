#pragma once
// "Histórico de imóvel": what happened to one property, in date order: the start and end
// of every administration contract and every rent or sale contract it was part of, and
// its suspensions and reactivations. From a contract line the contract's editor opens.
//
//   TfrmHistoricoImovel historico(dono);
//   historico.IsnImovel = imoIsn;
//   historico.DescricaoImovel = descricao;
//   historico.exec();

#include "platform/db/dataset.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class clPai;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

// One line of the history.
struct TRegOcorrencia
{
    int Codigo = 0;             // IMN_ISN, UNC_ISN or 0
    int Imovel = 0;
    int Contrato = 0;           // CTA_ISN or CON_ISN; 0 on a suspension line
    int ContratoPai = 0;        // the contract it renegotiates
    QString DescContrato;
    int Finalidade = 0;         // CTA_TIP_CON, or TCN_ISN (3 lease, 2 sale); -1 on a suspension line
    QDateTime Data;
    int Ocorrencia = 0;
    int TipoContrato = 0;       // 1 administration, 2 rent or sale
    QString Descricao;          // the line's text
    bool Suspensao = false;
    std::shared_ptr<clPai> No;  // the contract node, made when its editor is asked for
};

// The start text of a row (empty when no rule gives one).
QString fgTextoInicioOcorrencia(int tipoContrato, int finalidade, int contratoPai, bool suspensao, int ocorrencia);
// The end text of a row by its occurrence code (empty when no rule gives one).
QString fgTextoFimOcorrencia(int tipoContrato, int finalidade, int ocorrencia);
// The lines of the rows of qryOcorrencias as they come, then sorted by date (equal dates
// keep the order of the rows).
std::vector<TRegOcorrencia> fgMontaOcorrencias(DataSet &ocorrencias);

class TfrmHistoricoImovel : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmHistoricoImovel(QWidget *parent = nullptr);
    ~TfrmHistoricoImovel() override;

    int IsnImovel = 0;
    QString DescricaoImovel;

    // The description, the query (opened once) and the lines. Without rows: the message
    // and the window closes with Accepted.
    void FormActivate();
    const std::vector<TRegOcorrencia> &Ocorrencias() const { return m_ocorrencias; }
    // "&Editar contrato" on the selected line.
    void EditarContrato();

    DataSet qryOcorrencias;
    QLabel *stxDescImo = nullptr;
    QLabel *stxTotal = nullptr;
    QTreeWidget *lsvOcorrencias = nullptr;
    QMenu *ppmOcorrencias = nullptr;
    QAction *mniEditarContrato = nullptr;
    QPushButton *bbtOk = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TRegOcorrencia *selecionada() const;
    void atualizaMenu();

    std::vector<TRegOcorrencia> m_ocorrencias;
    bool m_listado = false;
};

#pragma once
// A property's key history (TAB_HCH): the window that lists the movements of its keys,
// the deletion of the movements of a period and the print of the list.
//
//   TFrmHistoricodeChavesImovel historico(dono);
//   historico.IsnImovel = imoIsn;
//   historico.DescricaoImovel = descricao;
//   historico.exec();

#include "core/nodes/node_classes.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class MaskEdit;
class QLabel;
class QPushButton;
class QTreeWidget;

// The situation of the keys as this history names it (STC_ISN 1 to 8; empty otherwise).
QString fgTextoSituacaoChaveHistorico(int situacao);
// "Saída", "Entrada" or "Ocorrência Externa" (empty otherwise).
QString fgTextoMovimentoChave(int tipoMovimento);
// Who holds the keys after the movement: the person, else the visitor, else the user or
// branch (nothing when no user is named).
QString fgDetentorHistChave(const clHistChave &linha);
// The property's movements in the order of their moments, each with the holder its
// situation names. Database errors reach the caller.
std::vector<std::unique_ptr<clHistChave>> fgCarregaHistoricoChaves(int imoIsn);
// Deletes the property's movements from the first day at 00:00 to the end of the last
// day; answers how many went. Database errors reach the caller.
int fgExcluiHistoricoChaves(int imoIsn, const QDate &inicio, const QDate &fim);

// "Histórico de Chaves".
class TFrmHistoricodeChavesImovel : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmHistoricodeChavesImovel(QWidget *parent = nullptr);
    ~TFrmHistoricodeChavesImovel() override;

    int IsnImovel = 0;
    QString DescricaoImovel;

    // The keys' place now, the description and the list again (an error is shown and logged).
    void FormActivate();
    const std::vector<std::unique_ptr<clHistChave>> &Linhas() const { return m_linhas; }

    QLabel *stxLocalizacao = nullptr;
    QLabel *stxDescImo = nullptr;
    QTreeWidget *lsvHistChaves = nullptr;
    QLabel *stxTotal = nullptr;
    QPushButton *bbtExcluir = nullptr;
    QPushButton *bbtImprimir = nullptr;
    QPushButton *bbtOk = nullptr;

    // "&Excluir Histórico" and "Imprimir".
    void ExcluirHistorico();
    void Imprimir();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::vector<std::unique_ptr<clHistChave>> m_linhas;
};

// "Exclusão de Histórico": the movements of a period.
class TfrmExclusaoHistChaves : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmExclusaoHistChaves(QWidget *parent = nullptr);

    int IsnImovel = 0;

    MaskEdit *medDataInicial = nullptr;
    MaskEdit *medDataFinal = nullptr;
    QPushButton *bbtConfirma = nullptr;
    QPushButton *bbtCancelar = nullptr;

    // "C&onfirma": the whole period, then the deletion; Accepted when it is done.
    void Confirma();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

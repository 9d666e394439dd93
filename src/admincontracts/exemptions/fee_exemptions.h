#pragma once
// The entry types on which an administration contract charges no administration fee: one
// TAB_LIT row per exempted type. The owner statements read them (fgVerificaIsencaoTipoLancamento).
//
//   TfrmIsencaoDeTxAdm dlg(parent);
//   dlg.IsnContrato = ctaIsn;
//   dlg.lbContratoAdm->setText(textoDoContrato);
//   if (dlg.exec() == QDialog::Accepted)
//       refazPesquisa();

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// One line of the list: the stored row (LIT_ISN) or -1 for a line added and not written yet.
struct TLancIsento
{
    int LIT_ISN = -1;
    int TPL_ISN = 0;
    QString TPL_DES;
    int CTA_ISN = 0;
};

class TfrmIsencaoDeTxAdm : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmIsencaoDeTxAdm(QWidget *parent = nullptr);
    ~TfrmIsencaoDeTxAdm() override;

    int IsnContrato = 0;   // set by the caller before the dialog is shown

    QLabel *lbContratoAdm = nullptr;
    QComboBox *cbbTipoLanc = nullptr;
    QPushButton *spbIncluirAutorizado = nullptr;
    QPushButton *spbExcluirTPL = nullptr;
    QTreeWidget *lsvTiposLanc = nullptr;
    QPushButton *bbtOk = nullptr;
    QPushButton *bbtCancelar = nullptr;

    void CarregaTiposIsentos();
    // Writes the list in one transaction: the new lines get their keys, the rows no longer
    // listed are deleted. False after a logged failure, with the stored rows as they were.
    bool GravaTiposIsentos();
    void IncluiAutorizado();
    void ExcluiTipo();

    // The line objects, in the list's order.
    QList<TLancIsento *> Linhas() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void adicionaLinha(const TLancIsento &lanc);
    bool m_carregado = false;
};

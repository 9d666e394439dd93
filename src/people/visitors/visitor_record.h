#pragma once
// "Cadastro de Visitantes/Clientes Potenciais": one visitor of TAB_CLP (a prospective client
// who came to the agency) created or edited, with the person who referred him and his
// photo, taken by the camera or copied from a picture file into the images folder.
//
//   TFR_CADCLP cadastro(this);
//   cadastro.ClpIsn = chave;              // the visitor to edit
//   cadastro.IniciaCadastro(1);           // 1 edit, 0 new
//   if (cadastro.exec() == QDialog::Accepted) ...
//
// A new visitor who was referred earns his referrer one referral point, stored with him.

#include "core/forms/record_dialog.h"
#include "platform/db/dataset.h"

#include <QSet>

class DataSetBinder;
class MaskEdit;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TVideoCap;

class TFR_CADCLP : public DialogoRegistro
{
    Q_OBJECT

public:
    explicit TFR_CADCLP(QWidget *owner = nullptr);
    ~TFR_CADCLP() override;

    int ClpIsn = 0;

    // Reads the images folder and opens the visitor: mode 0 a new one, 1 the one of ClpIsn.
    void IniciaCadastro(int modo);

    DataSet QR_CAD;
    DataSet qryJRN;
    DataSet qryMCO;

    QLineEdit *ED_CLP_NOM = nullptr;
    MaskEdit *ED_CLP_DAT = nullptr;
    QLineEdit *medFone = nullptr;
    QLineEdit *medFone2 = nullptr;
    QLineEdit *medFone3 = nullptr;
    MaskEdit *dbedCpf = nullptr;
    QLineEdit *dbedIdentidade = nullptr;
    QLineEdit *dbOrgEmissor = nullptr;
    QLineEdit *dbedEndereco = nullptr;
    QLineEdit *dbedObsevacoes = nullptr;
    QGroupBox *dbrdgPretensao = nullptr;
    QRadioButton *rbAlugar = nullptr;
    QRadioButton *rbAdministrar = nullptr;
    QComboBox *dblkcbbTipoPropaganda = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QComboBox *dblkcbbJornal = nullptr;
    QComboBox *cbbCorretor = nullptr;
    QFrame *pnIndicacao = nullptr;
    QLineEdit *edIndicador = nullptr;
    QToolButton *spbIndicador = nullptr;
    QToolButton *spbApagarIndicador = nullptr;
    QStackedWidget *nbFoto = nullptr;
    TVideoCap *VideoCap = nullptr;
    QLabel *imgFoto = nullptr;
    QToolButton *spbCapturar = nullptr;
    QToolButton *spbTirarFoto = nullptr;
    QToolButton *spbIncluirFoto = nullptr;
    QToolButton *spbExcluir = nullptr;
    QPushButton *BT_OK = nullptr;
    QPushButton *BT_GRV = nullptr;
    QPushButton *BT_CAN = nullptr;

    // The referrer (the key the system kept in the edit's Tag; 0 for none).
    int IndicadorIsn() const { return m_indicador; }
    void DefineIndicador(int pesIsn, const QString &nome);
    // The path of the photo shown ("" for none).
    QString ArquivoFoto() const { return m_arquivoFoto; }

public Q_SLOTS:
    void BT_OKClick();
    void BT_CANClick();
    void SpeedButton1Click();
    void spbIndicadorClick();
    void spbApagarIndicadorClick();
    void spbCapturarClick();
    void spbTirarFotoClick();
    void spbIncluirFotoClick();
    void spbExcluirClick();

protected:
    void done(int resultado) override;

private:
    bool QR_CADBeforePost(DataSet &ds);
    void qryMCOAfterScroll();
    void CarregaMeios();
    void CarregaAtendentes();
    void MostraPretensao();
    void MostraFoto(const QString &caminho);
    // The key under which a new photo is named; a new visitor gets his key now.
    int ChaveParaFoto();
    // The images folder, or a message and "" when the parameters name none or it has no
    // local path.
    QString DiretorioFotos();
    bool GravaFoto(const QImage &imagem);
    bool FotoCompartilhada(const QString &nome);
    void Encerra();

    DataSetBinder *m_binder = nullptr;
    int m_modo = 0;
    int m_indicador = 0;
    QString m_diretorio;           // the images folder on this machine
    QString m_erroDiretorio;       // why it has no local path
    QString m_arquivoFoto;
    QString m_fotoGravada;         // the photo name the row had when it was opened
    QSet<QString> m_fotosNovas;    // files written since, dropped when the visitor is not saved
};

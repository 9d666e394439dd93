#pragma once
// "FTP da base de dados web": the site's database on the agency's MySQL server (host,
// login and password of the system parameters, database and port of the private settings
// web/mysql_database and web/mysql_port) refreshed from the available properties of the
// search's tree, with the catalogue the site needs to show them, then the photos of the
// replicated properties sent to the site's FTP folder.
//
// The replication runs in one transaction: the deletes, the catalogue and every property
// are written together, and a failure leaves the server as it was. On tables of an engine
// without transactions the message list warns that a failure can leave them half written.
//
// The list of the properties replicated and the stop request of the photo upload last for
// the program run: with "Atualizar dados" on "Não" the photos of the last replication of
// this run are sent.

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class RadioGroup;

// "0" followed by "," and the key of every property of the last replication of this run.
QString &gImoveisReplicadosWeb();
// Set by "&Cancelar"; the photo loop reads it before each photo.
bool &gParaEnvioFotosWeb();

// The largest photo sent, in bytes.
inline constexpr qint64 kTamanhoMaximoFotoWeb = 307200;

class TfrmFTPProvedorMysql : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFTPProvedorMysql(QWidget *parent = nullptr);
    ~TfrmFTPProvedorMysql() override;

    // Set by the caller: the search's tree (read only) and the number of properties in it.
    const QTreeWidget *ArvoreImoveis = nullptr;
    int QuantidadeImoveis = 0;

    void bbtFTPClick();
    void bbtCancelarClick();
    // True when the site's database was refreshed; on failure nothing stays written.
    bool AtualizaBaseRemota();
    // Sends the photos of the replicated properties; answers the number sent.
    int EnviaFotosFtp();

    RadioGroup *rdgEnviarFotos = nullptr;
    RadioGroup *rdgAtualizarDados = nullptr;
    QPlainTextEdit *memMsg = nullptr;
    QStatusBar *stBar = nullptr;
    QLabel *stPainel0 = nullptr;
    QLabel *stPainel1 = nullptr;
    QPushButton *bbtFTP = nullptr;
    QPushButton *bbtCancelar = nullptr;
    QPushButton *bbtFechar = nullptr;
    QPushButton *bbtGravarMsg = nullptr;

private:
    bool abreConexao();
    void fechaConexao();
    void escreve(const QString &linha);
    void fase(const QString &titulo);
    bool GravaImovelRemoto(int imoIsn);

    QString m_conexao;
    int m_inseridos = 0;
    bool m_rodando = false;   // a click of "&Atualizar Site" while its run goes on is ignored
};

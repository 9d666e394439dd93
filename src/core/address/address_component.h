#pragma once
// The address block of the record windows: locality, street, number, complement, district
// and CEP, typed with searches in the customer database's locality, street and CEP tables
// and written into the fields of the window's record. The window names its record and the
// fields once; the block never posts, it only puts the record into edit mode and writes.
//
//   auto *endereco = new clEndereco(pagina);
//   endereco->setObjectName("cleEndereco");
//   endereco->DefineDestino(&dsPessoa, CamposEndereco::pessoa());
//   ...                                        // the window posts or cancels dsPessoa
//
// A person record holds three of them on one record (own, employer's and legal
// representative's addresses): each reacts only to its own fields.
//
// Localities whose LOC_TIP_CEP is 0 have one CEP: the street is free text and the CEP is
// the locality's. Other localities have CEP ranges per street: the street is chosen from
// the street table and the CEP found from the house number.

#include "core/forms/object_lists.h"
#include "platform/db/dataset.h"

#include <QGroupBox>
#include <QPointer>
#include <QString>
#include <QVector>

class DataSetBinder;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

// The destination fields of one address. An empty name leaves that part unwritten.
struct CamposEndereco
{
    QString localidade;        // locality key (LOC_ISN)
    QString logradouroTexto;   // street name as text
    QString logradouroChave;   // street key (LOG_ISN)
    QString numero;            // house number
    QString complemento;
    QString bairroTexto;       // district name as text
    QString bairroChave;       // district key (BAI_ISN)
    QString cep;               // CEP: an integer field, or a text field that keeps eight digits

    // The person's own address, the employer's, a company's commercial representative's and
    // the contract's correspondence address.
    static CamposEndereco pessoa();
    static CamposEndereco empregador();
    static CamposEndereco representante();
    static CamposEndereco correspondencia();
    // A property group's address (TAB_CND).
    static CamposEndereco grupo();
    // A property's address (TAB_IMO).
    static CamposEndereco imovel();
};

// One street candidate of a search, owned by the candidate list.
class clDadosLogr : public ItemObject
{
public:
    int LOG_ISN = 0;
    int BAI_ISN = 0;
    QString LOG_DES_TIP;
    QString LOG_DES;
    QString BAI_NOM_ABR;
};

class clEndereco : public QGroupBox
{
    Q_OBJECT

public:
    explicit clEndereco(QWidget *parent = nullptr);
    ~clEndereco() override;

    // The destination record and its fields in one step (rebinds every part).
    void DefineDestino(DataSet *destino, const CamposEndereco &campos);

    // The same, part by part, under the names the record windows use.
    DataSet *DataSourceDestino() const { return m_destino; }
    void setDataSourceDestino(DataSet *destino);
    QString LocalCampoDestino() const { return m_campos.localidade; }
    void setLocalCampoDestino(const QString &campo) { m_campos.localidade = campo; religa(); }
    QString LogrCampoEdit() const { return m_campos.logradouroTexto; }
    void setLogrCampoEdit(const QString &campo) { m_campos.logradouroTexto = campo; religa(); }
    QString LogrCampoNome() const { return m_campos.logradouroChave; }
    void setLogrCampoNome(const QString &campo) { m_campos.logradouroChave = campo; religa(); }
    QString NumeroCampoEdit() const { return m_campos.numero; }
    void setNumeroCampoEdit(const QString &campo) { m_campos.numero = campo; religa(); }
    QString ComplCampoEdit() const { return m_campos.complemento; }
    void setComplCampoEdit(const QString &campo) { m_campos.complemento = campo; religa(); }
    QString BairroCampoEdit() const { return m_campos.bairroTexto; }
    void setBairroCampoEdit(const QString &campo) { m_campos.bairroTexto = campo; religa(); }
    QString BairroCampoNome() const { return m_campos.bairroChave; }
    void setBairroCampoNome(const QString &campo) { m_campos.bairroChave = campo; religa(); }
    QString CepCampoNome() const { return m_campos.cep; }
    void setCepCampoNome(const QString &campo) { m_campos.cep = campo; religa(); }
    const CamposEndereco &campos() const { return m_campos; }

    // Key and display columns of the locality list.
    QString LocalCampoChave() const { return QStringLiteral("LOC_ISN"); }
    QString LocalCampoLista() const { return QStringLiteral("NOME"); }
    // Opens (true) or closes the locality list's rows; the windows set false.
    bool LocalAtivaBD() const { return m_localAtiva; }
    void setLocalAtivaBD(bool ativa);
    // Milliseconds after the last digit of the number before the CEP is looked up.
    unsigned DelayNumEnd() const { return m_delayNumEnd; }
    void setDelayNumEnd(unsigned ms);
    int TamListaLogr() const { return m_tamListaLogr; }
    void setTamListaLogr(int tamanho) { m_tamListaLogr = tamanho; }

    // The locality shown (0 when none) and its CEP kind (0 one CEP, else CEP ranges).
    int localidadeAtual() const { return m_localidade.isn; }
    int tipoCepLocalidade() const { return m_localidade.tipCep; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Localidade
    {
        int isn = 0;
        QString nome;
        int numCep = 0;
        int tipCep = 0;
        QString estSig;
        QString textoLista() const;   // NOME: "LOC_NOM (EST_SIG)"
    };

    void criaControles();
    void dispoe();
    void religa();

    // The destination's fields.
    bool ligado(const QString &campo) const;
    bool campoVazio(const QString &campo) const;
    QVariant valor(const QString &campo) const;
    void poeEmEdicao();
    void grava(const QString &campo, const QVariant &valor);
    void gravaCep(const QVariant &cep);
    void mostraCep();

    // Searches.
    void pesquisaLocalidade();
    void escolheLocalidade(const Localidade &localidade);
    void escolheItemLocalidade(int linha);
    void pesquisaLogradouro();
    void aplicaCandidato(const clDadosLogr &candidato);
    void escondeLocalidades();
    void escondeCandidatos();
    void pesquisaCep();

    // Reactions to the destination's fields.
    void registroMudou();
    void campoMudou(const QString &campo);
    void localidadeMudou();
    void logradouroChaveMudou();
    void logradouroTextoMudou();
    void aplicaLayout();

    bool teclaNumero(QKeyEvent *tecla);

    QPointer<DataSet> m_destino;
    CamposEndereco m_campos;
    DataSetBinder *m_binder = nullptr;
    QVector<QMetaObject::Connection> m_conexoes;

    Localidade m_localidade;
    QVector<Localidade> m_listaLocalidades;
    bool m_localAtiva = false;
    bool m_escolhendoLocalidade = false;   // a locality chosen by the user is being written
    bool m_escolhendoLogradouro = false;   // a street chosen by the user is being written
    unsigned m_delayNumEnd = 500;
    int m_tamListaLogr = 20;
    QString m_cepMostrado;   // the CEP as the box last showed it

    int m_esquerda = 80;   // left edge of the boxes of the left column
    QLabel *lblLocalidade = nullptr;
    QLabel *lblLogradouro = nullptr;
    QLabel *lblNumero = nullptr;
    QLabel *lblComplemento = nullptr;
    QLabel *lblBairro = nullptr;
    QLabel *lblCep = nullptr;
    QLineEdit *edtLocalidade = nullptr;
    QListWidget *lbxLocalidades = nullptr;
    QLabel *lblEstado = nullptr;
    QLabel *lblEstadoValor = nullptr;
    QLineEdit *edtTipoLogradouro = nullptr;
    QLineEdit *edtLogradouro = nullptr;
    QListWidget *lbxLogradouros = nullptr;
    QLineEdit *edtNumero = nullptr;
    QLineEdit *edtComplemento = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtCep = nullptr;
    QTimer *tmrNumero = nullptr;
};

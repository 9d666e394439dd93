/*
 * Copies the persons of a search tree into the web database and shows one person's web password.
 * The copy checks the password secret and the file, opens the database, writes a row per person
 * inside one transaction, then closes and finalizes the file whatever the result. For each person
 * it looks for the row, builds the list of columns and values, and turns that list into an UPDATE
 * or an INSERT. Copy and password window derive the password through the same function from the
 * same node fields, so the two agree.
 */
#include "people/files/web_people.h"

#include "core/dialogs/progress_dialog.h"
#include "core/lookups/property_ad.h"
#include "core/nodes/node_classes.h"
#include "core/portals/web_database.h"
#include "core/services/parameters.h"
#include "core/services/server_date.h"
#include "core/services/system_log.h"
#include "core/text/passwords.h"
#include "core/text/text_helpers.h"
#include "people/handover/people_tools.h"
#include "people/record/person_contacts.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/format/edit_mask.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The web columns of the phones 1 to 5 of the person (ContatoPessoa::telefones).
constexpr const char *kColunasTelefone[] = {"PES_NUM_FON_1", "PES_NUM_FON_2", "PES_NUM_FON_3", "PES_NUM_CEL_1",
                                            "PES_NUM_CEL_2"};

// A column that the copy must write and the web file lacks (a file of an older layout).
class ErroCampoWeb : public std::runtime_error
{
public:
    // The column travels apart from the message because the handler names it in its own texts.
    explicit ErroCampoWeb(const QString &coluna)
        : std::runtime_error(QStringLiteral("A tabela TAB_PES não tem a coluna %1").arg(coluna).toStdString()),
          coluna(coluna)
    {
    }
    QString coluna;
};

// Not derived from std::exception, so a cancel cannot end in the handler for errors.
struct CopiaCancelada
{
};

using Valores = std::vector<std::pair<QString, QString>>;

// The columns of one person's row, in writing order.
Valores valoresPessoa(const clPessoa &pessoa, const ContatoPessoa &contato, const QSet<QString> &colunas, bool existe)
{
    // The list decides which columns are touched: one left out here keeps its content on an UPDATE
    // and is not named in an INSERT.
    Valores v;
    // A value the person does not have is written as an empty text, never as null.
    auto coluna = [&](const char *nome, const QString &valor) {
        v.emplace_back(QLatin1String(nome), valor.isNull() ? QStringLiteral("") : valor);
    };
    coluna("PES_NOM", fgRemoveAcentos(pessoa.Nome));
    if (const std::optional<QString> documento = fgDocumentoWeb(pessoa.CpfCnpj))
        coluna("PES_NUM_CPF_CGC", *documento);
    // Made from the name as it stands, accents included, while PES_NOM is stored folded; the
    // password therefore cannot be worked out again from the web row's name.
    coluna("PES_DES_SEN", fgSenhaWebPessoa(pessoa.Isn, pessoa.Nome, pessoa.CpfCnpj));
    coluna("PES_DES_END", contato.enderecoEspacado());
    coluna("PES_DES_CID", contato.cidade);
    coluna("PES_DES_UF", contato.uf);
    coluna("PES_NUM_CEP", contato.cep);
    // The company code only on a row already there, and only where the file has its column.
    if (existe && !gCodigoEmpresaExportacao.isEmpty() && colunas.contains(QStringLiteral("PES_COD_EMP")))
        coluna("PES_COD_EMP", gCodigoEmpresaExportacao);
    if (!pessoa.Email.trimmed().isEmpty())
        coluna("PES_DES_MAIL", pessoa.Email.toLower());
    // Phones and columns are paired by position, so kColunasTelefone needs an entry for each
    // element of telefones, in the same order.
    for (std::size_t i = 0; i < contato.telefones.size(); ++i)
        coluna(kColunasTelefone[i], contato.telefones[i]);

    // Checked before any SQL is built, so a missing column is reported by name. Mail and phone
    // columns get their own exception, which leads to the advice to update the file; any other
    // missing column is a general error.
    for (const auto &[nome, valor] : v)
        if (!colunas.contains(nome)) {
            if (nome == u"PES_DES_MAIL" || nome.startsWith(u"PES_NUM_FON") || nome.startsWith(u"PES_NUM_CEL"))
                throw ErroCampoWeb(nome);
            throw std::runtime_error(QStringLiteral("A tabela TAB_PES não tem a coluna %1").arg(nome).toStdString());
        }
    return v;
}

bool existePessoa(Query &q, int pesIsn)
{
    q.sql(QStringLiteral("Select PES.* From TAB_PES PES Where PES.PES_ISN = :pPesIsn"));
    q.param(QStringLiteral("pPesIsn")) = pesIsn;
    q.open();
    const bool existe = !q.eof();
    // Closed here because the caller uses the same Query for the write that follows.
    q.close();
    return existe;
}

// One INSERT or UPDATE with every value bound; the column names come from the list above.
void gravaPessoa(Query &q, int pesIsn, const Valores &valores, bool existe)
{
    // Placeholders are numbered by position in the list. With the name and the document first, an
    // UPDATE starts "SET PES_NOM = :p0, PES_NUM_CPF_CGC = :p1", and the binding loop below must
    // count the same way. The key is bound apart as :pPesIsn, in the WHERE or as the first
    // inserted column.
    QStringList partes;
    if (existe) {
        for (int i = 0; i < int(valores.size()); ++i)
            partes << valores[i].first + QStringLiteral(" = :p%1").arg(i);
        q.sql(QStringLiteral("UPDATE TAB_PES SET ") + partes.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE PES_ISN = :pPesIsn"));
    } else {
        QStringList nomes{QStringLiteral("PES_ISN")};
        partes << QStringLiteral(":pPesIsn");
        for (int i = 0; i < int(valores.size()); ++i) {
            nomes << valores[i].first;
            partes << QStringLiteral(":p%1").arg(i);
        }
        q.sql(QStringLiteral("INSERT INTO TAB_PES (") + nomes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
              partes.join(QStringLiteral(", ")) + u')');
    }
    q.param(QStringLiteral("pPesIsn")) = pesIsn;
    for (int i = 0; i < int(valores.size()); ++i)
        q.param(QStringLiteral("p%1").arg(i)) = valores[i].second;
    q.execSql();
}

QSet<QString> colunasPessoasWeb()
{
    // The web connection must already be open, since the result of find() is used directly. The
    // names are later compared case-sensitively with those in valoresPessoa.
    QSet<QString> colunas;
    for (const ColumnInfo &c : Database::find(kConexaoBancoWeb)->columns(QStringLiteral("TAB_PES")))
        colunas.insert(c.name);
    if (!colunas.contains(QStringLiteral("PES_ISN")))
        throw std::runtime_error("O banco de dados para a web não tem a tabela TAB_PES");
    return colunas;
}

// Steps 3 to 5 of the copy: false when it ends as not done, with `motivo` saying why when
// no message has said it yet.
bool copiaPessoas(const QTreeWidget *arvore, int quantidade, QString &motivo)
{
    try {
        // Opened before anything is read or written; the returns and exceptions before commit()
        // leave the copy uncommitted.
        OwnedTransaction tx(*Database::find(kConexaoBancoWeb));
        fgIniciaBarraProgresso(quantidade, 0, 0, QStringLiteral("Atualizando pessoas .. aguarde !!"));
        const int nos = arvore ? arvore->topLevelItemCount() : 0;
        if (nos == 0)
            return false;
        const QSet<QString> colunas = colunasPessoasWeb();
        // Indexed like the tree, with nullptr where a node carries no person, so the loop below
        // can advance the progress for these nodes too.
        std::vector<const clPessoa *> pessoas(nos, nullptr);
        QVector<int> chaves;
        for (int i = 0; i < nos; ++i)
            if ((pessoas[i] = dynamic_cast<const clPessoa *>(fgObjetoNo(arvore->topLevelItem(i)))))
                chaves << pessoas[i]->Isn;
        // Contacts of all persons are fetched in one call before the writing starts; a person
        // missing from the result gets semCadastro() instead.
        const QHash<int, ContatoPessoa> contatos = fgPegaContatosPessoas(chaves);
        Query q(kConexaoBancoWeb);
        for (int i = 0; i < nos; ++i) {
            if (const clPessoa *pessoa = pessoas[i]) {
                // Asked on the same connection that writes, so a person who appears twice in the
                // tree is inserted the first time and updated the second.
                const bool existe = existePessoa(q, pessoa->Isn);
                const ContatoPessoa contato = contatos.value(pessoa->Isn, ContatoPessoa::semCadastro());
                gravaPessoa(q, pessoa->Isn, valoresPessoa(*pessoa, contato, colunas, existe), existe);
            }
            // Also tested after the last node: a cancel at that moment still prevents the commit.
            if (!fgAtualizaBarraProgresso(i + 1, QString()))
                throw CopiaCancelada();
        }
        tx.commit();
        return true;
    } catch (const CopiaCancelada &) {
        // motivo stays empty, so the user sees only that the processing was not executed.
        return false;
    } catch (const ErroCampoWeb &e) {
        // This handler must come before the one for std::exception, its base class. It shows its
        // own message and therefore leaves motivo empty.
        const QString erro = QString::fromUtf8(e.what());
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando campo ") + e.coluna +
                   QStringLiteral(" .. Provavelmente esse campo não existe na tabela mdb .. ") + erro);
        fgMostraMensagem(QStringLiteral("Erro gravando campo ") + e.coluna + QStringLiteral(" !! \n") +
                             QStringLiteral("Provavelmente esse campo não existe na tabela mdb. \n") +
                             QStringLiteral("Favor atualizar o arquivo velmaroweb.mdb disponivel no site !!"),
                         QStringLiteral("Erro !!"), 3);
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando inquilinos dos recibos .. ") + erro);
        return false;
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro atualizando inquilinos dos recibos .. ") + QString::fromUtf8(e.what()));
        motivo = fgMotivoBancoWeb(e);
        return false;
    }
}

} // namespace

QString fgSenhaWebPessoa(int pesIsn, const QString &nome, const QString &cpfCnpj)
{
    // Only the digits of the document count, so "123.456.789-01" and "12345678901" lead to the
    // same password.
    return fgEmbaralhaTexto(pesIsn, nome, fgSomenteDigitos(cpfCnpj));
}

bool fgPodeGerarSenhaWeb()
{
    // The message is given here, so callers just return when they get false.
    if (fgSegredoSenhaWebDefinido())
        return true;
    fgMostraMensagem(QStringLiteral("As senhas da Home Page não podem ser geradas nesta estação: falta o segredo da "
                                    "instalação (web/password_secret nas configurações privadas ou a variável "
                                    "ZORVAN_WEB_PASSWORD_SECRET, com pelo menos %1 caracteres, o mesmo em todas as "
                                    "estações da imobiliária).")
                         .arg(kTamanhoMinimoSegredoWeb),
                     QStringLiteral("Atenção !!"), 3);
    return false;
}

std::optional<QString> fgDocumentoWeb(const QString &cpfCnpj)
{
    // "12345678901" becomes "123.456.789-01". An empty document or one of 12 digits gives nullopt,
    // and valoresPessoa then leaves the column out.
    const QString digitos = fgSomenteDigitos(cpfCnpj);
    if (digitos.size() == 11)
        return formatMaskText(QStringLiteral("999.999.999-99;0;_"), digitos);
    if (digitos.size() == 14)
        return formatMaskText(QStringLiteral("99.999.999/9999-99;0;_"), digitos);
    return std::nullopt;
}

bool fgAtualizaPessoasWeb(const QTreeWidget *arvore, int quantidade)
{
    if (!fgPodeGerarSenhaWeb())
        return false;
    if (!fgBancoWebExiste()) {
        fgMostraMensagem(QStringLiteral("O arquivo \"") + fgArquivoBancoWeb()
                             + QStringLiteral("\" que contém o banco de dados para a web não existe no caminho "
                                              "especificado !!"),
                         QStringLiteral("Erro !!"), 3);
        return false;
    }
    bool feito = false;
    QString motivo;   // why the copy was not done, when no message said it
    try {
        fgAbreBancoWeb();
        // copiaPessoas turns its own errors into false, so the handler below serves failures to
        // open the database.
        feito = copiaPessoas(arvore, quantidade, motivo);
    } catch (const std::exception &e) {
        fgGravaLog(fgCarimbo() + QStringLiteral(" Erro conectando com base de dados !! ") + QString::fromUtf8(e.what()));
        motivo = fgMotivoBancoWeb(e);
        fgMostraMensagem(QStringLiteral("Erro conectando com base de dados !!\n") + motivo, QStringLiteral("Erro !!"), 3);
    }
    // Reached after success, cancel and error alike. The connection is closed before the file is
    // finalized, and finalizing is skipped when the file is not there.
    fgFechaBarraProgresso();
    fgFechaBancoWeb();
    if (fgBancoWebExiste())
        fgFinalizaBancoWeb(fgArquivoBancoWeb());
    if (feito)
        fgMostraMensagem(QStringLiteral("Base de Dados da web foi atualiza com êxito !!"),
                         QStringLiteral("Processamento OK !!"), 1);
    else
        fgMostraMensagem(QStringLiteral("Processamento não executado !!") + (motivo.isEmpty() ? QString() : u'\n' + motivo),
                         QStringLiteral("Atenção !!"), 3);
    return feito;
}

// Builds the window with an empty password label; the caller fills stxSenhaWeb before exec(). The
// widgets are children of the dialog and are destroyed with it.
TfrmSenhaWeb::TfrmSenhaWeb(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSenhaWeb"));
    setWindowTitle(QStringLiteral("Senha para acesso à Home Page "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lbSenha = new QLabel(QStringLiteral("A senha para acesso ao \nsite é"), this);
    lbSenha->setObjectName(QStringLiteral("lbSenha"));
    lbSenha->setAlignment(Qt::AlignCenter);

    stxSenhaWeb = new QLabel(this);
    stxSenhaWeb->setObjectName(QStringLiteral("stxSenhaWeb"));
    stxSenhaWeb->setAlignment(Qt::AlignCenter);
    // Lets the user select the password with the mouse and copy it.
    stxSenhaWeb->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stxSenhaWeb->setFrameShape(QFrame::Panel);
    stxSenhaWeb->setFrameShadow(QFrame::Sunken);
    QFont fonte = stxSenhaWeb->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.5);
    stxSenhaWeb->setFont(fonte);
    stxSenhaWeb->setMinimumWidth(220);

    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    btFechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btFechar->setDefault(true);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbSenha);
    layout->addWidget(stxSenhaWeb);
    layout->addWidget(btFechar, 0, Qt::AlignHCenter);
    // Keeps the dialog at the size its contents ask for, so it follows the length of the password
    // set later.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void fgMostraSenhaWeb(const QTreeWidget *arvore, QWidget *dono)
{
    const auto *pessoa = arvore ? dynamic_cast<const clPessoa *>(fgObjetoNo(arvore->currentItem())) : nullptr;
    // The person is tested first, so without a selected person the user gets no message about the
    // secret.
    if (!pessoa || !fgPodeGerarSenhaWeb())
        return;
    TfrmSenhaWeb janela(dono);
    janela.stxSenhaWeb->setText(fgSenhaWebPessoa(pessoa->Isn, pessoa->Nome, pessoa->CpfCnpj));
    janela.exec();
}

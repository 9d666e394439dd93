/*
 * Keeps the picture files in the images folder in step with the rows of TAB_IMI. Adding and
 * changing copy the file first and write the row second, while deleting removes the row first and
 * the file last, so that a row is not left naming a file that was never copied or is already gone.
 * The folder parameter is resolved again by each operation that touches a file. Failures are shown
 * to the user where they happen and come back as false or a null pointer, and the object in memory
 * changes only after the database has accepted the change.
 */
#include "properties/photos/photos.h"

#include "core/forms/record_dialog.h"
#include "core/services/query_pool.h"
#include "core/services/server_date.h"
#include "core/services/sql_helpers.h"
#include "core/services/system_log.h"
#include "people/visitors/visitor_photo.h"
#include "platform/db/db_error.h"
#include "platform/files/path_map.h"
#include "platform/files/safe_files.h"
#include "platform/files/safe_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kAtencao = QStringLiteral("Atenção !!");

// The statement must carry the parameters pStatus and pImiIsn. Database errors are not caught
// here: they go up to the two callers, which log them and return false.
void gravaFlag(const QString &sql, int imiIsn, bool status)
{
    PoolQuery q;
    q->sql(sql);
    q->param(QStringLiteral("pStatus")) = status ? 1 : 0;
    q->param(QStringLiteral("pImiIsn")) = imiIsn;
    q->execSql();
}

// For failed copies only; database errors go through fgRegistraErroBanco, which gets 0 from the
// insert, 1 from the updates and 2 from the delete.
void avisaErroGravacao(const QString &texto)
{
    fgGravaLog(fgCarimbo() + QStringLiteral(" Erro gravando foto do imóvel .. ") + texto);
    fgMostraMensagem(QStringLiteral("Erro gravando foto do imóvel .. ") + texto, QStringLiteral("Erro !!"), 3);
}

} // namespace

// Writes the row only. The member Exibir keeps its old value, and AlternaExibicao changes it once
// this has returned true.
bool TImagemImovel::GravaExibicao(bool status)
{
    try {
        gravaFlag(QStringLiteral("Update TAB_IMI Set IMI_TIP_EXIB = :pStatus Where IMI_ISN = :pImiIsn "), IMI_ISN, status);
        return true;
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 1);
        return false;
    }
}

// Like GravaExibicao, leaves the member Destaque to the caller. The search for another highlight
// runs only when marking, so clearing is never refused by it.
bool TImagemImovel::GravaDestaque(bool status)
{
    try {
        if (status) {
            PoolQuery q;
            // The photo's own row is left out of the search, so marking a photo that is already
            // the highlight is accepted.
            q->sql(QStringLiteral("Select IMI_ISN from TAB_IMI Where IMI_ISN <> :pImiIsn and IMO_ISN = :pImoIsn "
                                  "and IMI_TIP_DEST = :pSim"));
            q->param(QStringLiteral("pImiIsn")) = IMI_ISN;
            q->param(QStringLiteral("pImoIsn")) = IMO_ISN;
            q->param(QStringLiteral("pSim")) = 1;
            q->open();
            const bool outra = !q->eof();
            q->close();
            if (outra) {
                fgMostraMensagem(QStringLiteral("Somente uma imagem por imóvel pode ser configurada como destaque!!"),
                                 kAtencao, 5);
                return false;
            }
        }
        gravaFlag(QStringLiteral("Update TAB_IMI Set IMI_TIP_DEST = :pStatus Where IMI_ISN = :pImiIsn "), IMI_ISN, status);
        return true;
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 1);
        return false;
    }
}

// The row is written with the opposite value first and the member follows, so after a failed
// update the object still agrees with the table.
bool TImagemImovel::AlternaExibicao()
{
    if (!GravaExibicao(!Exibir))
        return false;
    Exibir = !Exibir;
    return true;
}

// Clearing comes first and does not look at Exibir, so a highlight can be taken off a photo that
// is not exhibited. Marking passes two tests: Exibir here, then the search for another highlight
// in GravaDestaque.
bool TImagemImovel::AlternaDestaque()
{
    if (Destaque) {
        if (!GravaDestaque(false))
            return false;
        Destaque = false;
        return true;
    }
    if (!Exibir) {
        fgMostraMensagem(QStringLiteral("Coluna \"Exibir\" deve ter valor igual a \"Sim\""), kAtencao, 5);
        return false;
    }
    if (!GravaDestaque(true))
        return false;
    Destaque = true;
    return true;
}

QString fgNomeFotoImovel(int imoIsn, int numero, const QString &origem)
{
    const QString nome = QFileInfo(origem).fileName();
    // Only the last dot counts: property 123, photo 4 and "Casa.Frente.JPG" give "i00012304.jpg".
    // A source name without a dot gives a name without extension. The 6 and 2 digits are minimum
    // widths, so key 1234567 is written with all its seven digits.
    const int ponto = nome.lastIndexOf(u'.');
    const QString extensao = ponto >= 0 ? nome.mid(ponto) : QString();
    return (QStringLiteral("i%1%2").arg(imoIsn, 6, 10, QLatin1Char('0')).arg(numero, 2, 10, QLatin1Char('0'))
            + extensao)
        .toLower();
}

// Gaps are not filled: with photos 1, 2 and 4 the next is 5. When the highest photo is deleted its
// number is given out again. Database errors go up to the caller.
int fgProximoNumeroFotoImovel(int imoIsn)
{
    PoolQuery q;
    q->sql(QStringLiteral("Select MAX(IMI_NUM) AS NUMMAX from TAB_IMI Where IMO_ISN = :Imovel"));
    q->param(QStringLiteral("Imovel")) = imoIsn;
    q->open();
    // MAX over no rows still returns one row, holding NULL, so for a property's first photo it is
    // the null test that gives 1.
    const int numero = q->eof() || q->field(QStringLiteral("NUMMAX")).isNull()
                           ? 1
                           : q->field(QStringLiteral("NUMMAX")).asInteger() + 1;
    q->close();
    return numero;
}

QString fgPastaImagensImovel(const QString &diretorio)
{
    if (diretorio.trimmed().isEmpty())
        return {};
    // Only the blanks around the parameter text are dropped; its case is kept. Callers need just
    // the one test for an empty result, whichever reason caused it.
    const files::LocalPath local = files::localFolder(QStringLiteral("PRM_DES_DIR_IMG"), diretorio.trimmed());
    if (!local.ok() || local.path.isEmpty() || !QFileInfo(local.path).isDir())
        return {};
    return local.path;
}

// Callers must test for an empty result before they copy to the path or remove it.
QString fgCaminhoFotoImovel(const QString &pasta, const QString &nomeArquivo)
{
    return fgCaminhoFotoVisitante(pasta, nomeArquivo);
}

// erro must not be null, as it is written without a test on failure. The source is read whole
// before the destination is opened, so an unreadable source leaves an existing destination as it
// was.
bool fgCopiaArquivoFoto(const QString &origem, const QString &destino, QString *erro)
{
    QString motivo;
    const auto bytes = files::readRegularFile(origem, &motivo);
    if (!bytes) {
        *erro = motivo;
        return false;
    }
    files::SafeWriter out(destino);
    // The tests stop at the first failure, so commit is reached only when opening and writing have
    // both succeeded.
    if (!out.open() || !out.write(*bytes) || !out.commit()) {
        *erro = out.errorString();
        return false;
    }
    return true;
}

QString fgMensagemPastaImagens(const QString &diretorio)
{
    QString texto = QStringLiteral("Pasta para gravação das imagens não existe. Abra a tela de parâmetros do sistema e ")
        + QLatin1Char('\n') + QStringLiteral("informe o local onde as imagens do sistema deverão ser salvas ");
    // A folder the path map cannot place (unmapped, a link that leaves it, ...) says why.
    if (!diretorio.trimmed().isEmpty()) {
        // The path is mapped again just to get the reason. A folder that maps well but is not
        // there adds nothing, and the general text stands alone.
        const files::LocalPath local = files::localFolder(QStringLiteral("PRM_DES_DIR_IMG"), diretorio.trimmed());
        if (!local.ok())
            texto += QLatin1Char('\n') + local.error;
    }
    return texto;
}

// The caller owns the returned photo. A null pointer means the user has already seen a message, so
// the caller need not show another.
std::unique_ptr<TImagemImovel> fgIncluiFotoImovel(int imoIsn, const QString &diretorio, const DadosFotoImovel &dados)
{
    try {
        const QString pasta = fgPastaImagensImovel(diretorio);
        if (pasta.isEmpty()) {
            fgMostraMensagem(fgMensagemPastaImagens(diretorio), kAtencao, 5);
            return nullptr;
        }
        auto foto = std::make_unique<TImagemImovel>();
        foto->IMO_ISN = imoIsn;
        // The number goes into both the row and the file name, so it must be known before the name
        // is built.
        foto->IMI_NUM = fgProximoNumeroFotoImovel(imoIsn);
        foto->NomeArquivo = fgNomeFotoImovel(imoIsn, foto->IMI_NUM, dados.origem);
        foto->Descricao = dados.descricao.toUpper();
        foto->Observacao = dados.observacao;
        foto->Data = dados.data;
        foto->Exibir = true;
        foto->Destaque = false;
        const QString destino = fgCaminhoFotoImovel(pasta, foto->NomeArquivo);
        QString erro;
        if (destino.isEmpty() || !fgCopiaArquivoFoto(dados.origem, destino, &erro)) {
            avisaErroGravacao(QStringLiteral("não foi possível copiar \"") + dados.origem + QStringLiteral("\": ") + erro);
            return nullptr;
        }
        // From here the copy exists without a row. A failure in getting the key or in the insert
        // removes the copy, then goes on to the outer handler, which reports it and returns null.
        try {
            foto->IMI_ISN = fgPegaProximoIsn(QStringLiteral("IMI"));
            PoolQuery q;
            q->sql(QStringLiteral("Insert into TAB_IMI (IMI_ISN, IMO_ISN, IMI_DES, IMI_NUM, IMI_NOM, IMI_DAT, "
                                  "IMI_TIP_EXIB, IMI_OBS, IMI_TIP_DEST) values (:IMI_ISN, :IMO_ISN, :IMI_DES, "
                                  ":IMI_NUM, :IMI_NOM, :IMI_DAT, :IMI_TIP_EXIB, :IMI_OBS, :IMI_TIP_DEST)"));
            q->param(QStringLiteral("IMI_ISN")) = foto->IMI_ISN;
            q->param(QStringLiteral("IMO_ISN")) = imoIsn;
            q->param(QStringLiteral("IMI_DES")) = foto->Descricao;
            q->param(QStringLiteral("IMI_NUM")) = foto->IMI_NUM;
            q->param(QStringLiteral("IMI_NOM")) = foto->NomeArquivo;
            if (foto->Data.isValid())
                q->param(QStringLiteral("IMI_DAT")) = foto->Data;
            else
                q->param(QStringLiteral("IMI_DAT")) = nullptr;
            // The same values as Exibir and Destaque set above; the object and the row must start
            // equal.
            q->param(QStringLiteral("IMI_TIP_EXIB")) = 1;
            q->param(QStringLiteral("IMI_OBS")) = foto->Observacao;
            q->param(QStringLiteral("IMI_TIP_DEST")) = 0;
            q->execSql();
        } catch (...) {
            // The row was not written: the copy names nothing.
            QFile::remove(destino);
            throw;
        }
        return foto;
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 0);
        return nullptr;
    }
}

// With arquivoAlterado false neither the folder nor dados.origem is looked at, so the description,
// date and observation can be changed even while the images folder is missing.
bool fgAlteraFotoImovel(TImagemImovel &foto, const QString &diretorio, bool arquivoAlterado,
                        const DadosFotoImovel &dados)
{
    QString novoNome = foto.NomeArquivo;
    QString pasta;
    QString copiado;
    if (arquivoAlterado) {
        pasta = fgPastaImagensImovel(diretorio);
        if (pasta.isEmpty()) {
            fgMostraMensagem(fgMensagemPastaImagens(diretorio), kAtencao, 5);
            return false;
        }
        // Key and number stay, so only the extension can differ: i00012304.jpg replaced by a PNG
        // source becomes i00012304.png, while another .jpg source is copied over the same name.
        novoNome = fgNomeFotoImovel(foto.IMO_ISN, foto.IMI_NUM, dados.origem);
        const QString destino = fgCaminhoFotoImovel(pasta, novoNome);
        QString erro;
        if (destino.isEmpty() || !fgCopiaArquivoFoto(dados.origem, destino, &erro)) {
            avisaErroGravacao(QStringLiteral("não foi possível copiar \"") + dados.origem + QStringLiteral("\": ") + erro);
            return false;
        }
        copiado = destino;
    }
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Update TAB_IMI Set IMI_DES = :IMI_DES, IMI_NOM = :IMI_NOM, IMI_DAT = :IMI_DAT, "
                              "IMI_OBS = :IMI_OBS Where IMI_ISN = :pImiIsn "));
        q->param(QStringLiteral("IMI_DES")) = dados.descricao.toUpper();
        q->param(QStringLiteral("IMI_NOM")) = novoNome.toLower();
        if (dados.data.isValid())
            q->param(QStringLiteral("IMI_DAT")) = dados.data;
        else
            q->param(QStringLiteral("IMI_DAT")) = nullptr;
        q->param(QStringLiteral("IMI_OBS")) = dados.observacao;
        q->param(QStringLiteral("pImiIsn")) = foto.IMI_ISN;
        q->execSql();
    } catch (const std::exception &e) {
        // The row still names the old file, which is untouched; a copy under a new name
        // would be an orphan.
        if (!copiado.isEmpty() && novoNome.compare(foto.NomeArquivo, Qt::CaseInsensitive) != 0)
            QFile::remove(copiado);
        fgRegistraErroBanco(e, 1);
        return false;
    }
    // When the name is unchanged the copy has already taken the old file's place, and removing it
    // would delete the new picture. From .jpg to .png the names differ and the .jpg goes.
    if (arquivoAlterado && novoNome.compare(foto.NomeArquivo, Qt::CaseInsensitive) != 0) {
        const QString antigo = fgCaminhoFotoImovel(pasta, foto.NomeArquivo);
        // Something other than a regular file under the old name, such as a folder, is left alone.
        if (!antigo.isEmpty() && !files::existsButNotRegular(antigo))
            QFile::remove(antigo);
    }
    // The object is updated last, so each earlier return of false leaves it with its old values.
    foto.NomeArquivo = novoNome.toLower();
    foto.Descricao = dados.descricao.toUpper();
    foto.Observacao = dados.observacao;
    foto.Data = dados.data;
    return true;
}

// If the delete fails the file stays, because the row still names it. The object itself is not
// changed; dropping it is up to the caller.
bool fgExcluiFotoImovel(const TImagemImovel &foto, const QString &diretorio)
{
    try {
        PoolQuery q;
        q->sql(QStringLiteral("Delete from TAB_IMI where IMI_ISN = :PIMI_ISN"));
        q->param(QStringLiteral("PIMI_ISN")) = foto.IMI_ISN;
        q->execSql();
    } catch (const std::exception &e) {
        fgRegistraErroBanco(e, 2);
        return false;
    }
    const QString pasta = fgPastaImagensImovel(diretorio);
    const QString arquivo = fgCaminhoFotoImovel(pasta, foto.NomeArquivo);
    // The result of the removal is not looked at: true means the row is gone, even if the folder
    // was missing or the file could not be removed.
    if (!arquivo.isEmpty() && !files::existsButNotRegular(arquivo))
        QFile::remove(arquivo);
    return true;
}

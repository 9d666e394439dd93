/*
 * Connects the people search to the windows and file routines it can launch, so the search needs
 * only a name or a callback and not their headers. Each callback runs when the search asks for it:
 * a tool gets a request with the owner, the tree, the record count and similar values, and copies
 * what it needs into a window that lives on the stack until its modal loop ends. The two visitor
 * callbacks work the other way and return what the user picked.
 */
#include "people/people_tools_registration.h"

#include "core/portals/dealernet.h"
#include "people/files/credit_bureau_file.h"
#include "people/merges/email_merge.h"
#include "people/merges/mail_merge_people.h"
#include "people/files/owners_file.h"
#include "people/handover/people_tools.h"
#include "people/record/person_record.h"
#include "people/reports/people_report_chooser.h"
#include "people/reservations/reservation_pickers.h"
#include "people/reservations/reservation_record.h"
#include "people/tenants/tenant_profile.h"
#include "people/handover/visitor_picker.h"
#include "people/visitors/visitor_search.h"
#include "people/files/web_people.h"

void fgRegistraFerramentasPessoas()
{
    fgRegistraCadastroPessoas();   // "new" and "edit" of the search, and the person node
    fgRegistraCadastroReservas();
    fgRegistraEscolhaVisitante([](QWidget *dono) -> std::optional<InteressadoEscolhido> {
        TFR_LOCCLP picker(dono);
        picker.ModoSelecao = true;
        // UltimoEnviado is read while the picker still exists on the stack. Cancelling, or
        // confirming with nothing sent, falls through to nullopt.
        if (picker.ShowModal() == mrOk)
            if (const TRegClp *v = picker.UltimoEnviado())
                return InteressadoEscolhido{v->ClpIsn, v->Nome};
        return std::nullopt;
    });
    // The same picking window as above, but the result carries the visitor's details and phones
    // instead of the key.
    fgRegistraImportacaoVisitante([](QWidget *dono) -> std::optional<VisitanteEscolhido> {
        TFR_LOCCLP picker(dono);
        picker.ModoSelecao = true;
        if (picker.ShowModal() == mrOk)
            if (const TRegClp *v = picker.UltimoEnviado())
                return VisitanteEscolhido{v->Nome, v->Endereco, v->Cpf, v->Fone, v->Fone2, v->Fone3};
        return std::nullopt;
    });
    // The text is the key the tool is registered under, so renaming it here alone breaks the link
    // with whoever asks for it.
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmAtualizacaoDealerNet"), [](const PedidoFerramentaPessoas &p) {
        TfrmAtualizacaoDealerNet janela(p.dono);
        // The fields must be filled before exec, which returns only once the window has closed.
        janela.trvPessoas = p.arvore;
        janela.ObjetoNo = fgObjetoNo;
        janela.Modo = p.modo;
        janela.NumRegistros = p.quantidade;
        janela.exec();
    });
    // The request is ignored: this file does not depend on the people listed in the search.
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmArquivoProprietarios"),
                                [](const PedidoFerramentaPessoas &) { fgArquivoProprietariosStl(); });
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmArquivoSerasa"),
                                [](const PedidoFerramentaPessoas &p) { fgArquivoSerasa(p.arvore); });
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmAtualizaPessoasInternet"), [](const PedidoFerramentaPessoas &p) {
        fgAtualizaPessoasWeb(p.arvore, p.quantidade);
    });
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmSenhaWeb"),
                                [](const PedidoFerramentaPessoas &p) { fgMostraSenhaWeb(p.arvore, p.dono); });
    // fgAbreImpressaoPessoas is passed directly, since it can take the request itself.
    fgRegistraFerramentaPessoas(QStringLiteral("TFrmParametrosimpressaopessoa"), fgAbreImpressaoPessoas);
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmMalaDiretaEmail"), [](const PedidoFerramentaPessoas &p) {
        TfrmMalaDiretaEmail janela(p.dono);
        janela.trvPessoasConsulta = p.arvore;
        janela.QtdRegistros = p.quantidade;
        janela.exec();
    });
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmPerfilInquilino"), [](const PedidoFerramentaPessoas &p) {
        TfrmPerfilInquilino perfil(p.dono);
        // Works on the one person given by key and name, not on the tree.
        perfil.Abre(p.chave, p.nome);
        perfil.exec();
    });
    fgRegistraFerramentaPessoas(QStringLiteral("TfrmParametrosMalaDiretaPessoas"), [](const PedidoFerramentaPessoas &p) {
        TfrmParametrosMalaDiretaPessoas janela(p.dono);
        janela.trvPessoasConsulta = p.arvore;
        janela.NumRegistros = p.quantidade;
        janela.exec();
    });
}

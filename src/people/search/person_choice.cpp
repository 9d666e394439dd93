/*
 * Runs a modal picker on the stack and moves the last person sent out to the caller.
 */
#include "people/search/person_choice.h"

std::unique_ptr<TRegPes> fgEscolhePessoa(QWidget *dono)
{
    TFR_LOCPES picker(dono);
    picker.MostraPainelSelecao(true);
    if (picker.ShowModal() != mrOk)
        return nullptr;
    auto pessoas = picker.TomaPessoas();
    if (pessoas.empty())
        return nullptr;
    return std::move(pessoas.back());
}

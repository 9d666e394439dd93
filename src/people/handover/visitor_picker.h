#pragma once
// The hand-over from the person record to the visitor picker: the visitors module
// registers its picker when the program starts, so the people windows can take a visitor
// without depending on it. Without one registered, the user is told that the module is not
// part of this program.
//
//   fgRegistraImportacaoVisitante([](QWidget *dono) -> std::optional<VisitanteEscolhido> {
//       TFR_LOCCLP picker(dono);
//       picker.ModoSelecao = true;
//       if (picker.ShowModal() != mrOk || !picker.UltimoEnviado())
//           return std::nullopt;
//       ...                                     // the last visitor sent, texts as stored
//   });

#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct VisitanteEscolhido
{
    QString Nome;
    QString Endereco;
    QString Cpf;
    QString Fone;
    QString Fone2;
    QString Fone3;
};

using ImportaVisitanteFn = std::function<std::optional<VisitanteEscolhido>(QWidget *dono)>;

// Registers the picker (an empty function removes it).
void fgRegistraImportacaoVisitante(ImportaVisitanteFn escolhe);
// The visitor the user picked; nothing when the picker was cancelled or is not part of
// this program (the user told so). Errors of the picker reach the caller.
std::optional<VisitanteEscolhido> fgEscolheVisitanteImportado(QWidget *dono);

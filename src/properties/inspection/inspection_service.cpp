/*
 * Turns each inspection operation into one SOAP call and its answer into a typed result. The
 * methods of DormelanPortType hold no logic of their own: they name the operation, pair each
 * argument with its element name through par, and choose the result type, while chamaVistoria
 * checks the address, writes the elements and reads the answer. Separately,
 * fgRegistraDormelanPortType describes the same operations and types to the SOAP run time, using
 * the lists from operations() and types(). GetDormelanPortType builds a client from the private
 * settings, and an empty address is only noticed when an operation is called.
 */
#include "properties/inspection/inspection_service.h"

#include "platform/settings/private_settings.h"
#include "properties/inspection/inspection_soap_values.h"

#include <utility>

namespace {

// One parameter of an operation: its element name and its value.
template <class T> struct ParametroVistoria
{
    const char *name;
    // A reference, not a copy, so large structures are not duplicated. The pair must not outlive
    // the argument; here it lives only until the end of the call expression that creates it.
    const T &value;
};

// Lets the compiler deduce T from the argument, so the methods need not spell out each value's
// type.
template <class T> ParametroVistoria<T> par(const char *name, const T &value)
{
    return {name, value};
}

// R stands first because it appears only in the return type and has to be given by the caller,
// while the pack P is deduced from the pairs.
template <class R, class... P>
R chamaVistoria(const SoapClient &client, const QString &operation, const ParametroVistoria<P> &...params)
{
    // Tested before anything is sent, so a missing or blank address gives a message naming the
    // setting instead of a network error. An address of spaces counts as blank through trimmed().
    if (client.endpoint().url.trimmed().isEmpty())
        throw SoapError("O serviço de vistorias não está configurado (inspection/url ou ZORVAN_INSPECTION_URL).");
    // The fold over the comma operator runs left to right, so the elements are written in the
    // order of the par arguments. For AlterarStatusVistoria that gives cli_cpf_cnpj, vis_isn,
    // vis_sta.
    const SoapElement answer = client.callForElement(operation, [&](QXmlStreamWriter &xml) {
        (inspection_soap::writeValue(xml, QLatin1String(params.name), params.value), ...);
    });
    R result;
    // The overload is picked by R, so a new result type needs a matching readValue, just as a new
    // parameter type needs a writeValue.
    inspection_soap::readValue(answer, result);
    return result;
}

} // namespace

DormelanPortType::DormelanPortType(SoapEndpoint endpoint) : m_client(std::move(endpoint))
{
}

// The strings given to par are the element names on the wire. Renaming a C++ parameter is
// harmless, but changing one of these strings changes the message.
AutenticarUsuarioRetorno DormelanPortType::AutenticarUsuario(const QString &cli_cpf_cnpj, const QString &usu_des_login,
                                                             const QString &usu_des_sen) const
{
    return chamaVistoria<AutenticarUsuarioRetorno>(m_client, QStringLiteral("AutenticarUsuario"),
                                                   par("cli_cpf_cnpj", cli_cpf_cnpj),
                                                   par("usu_des_login", usu_des_login), par("usu_des_sen", usu_des_sen));
}

// Pattern of the inserts: the whole structure travels as a single element, and its fields are
// written by the writeValue for its type.
Resultado DormelanPortType::InserirUsuario(const Usuario &usuario) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("InserirUsuario"), par("usuario", usuario));
}

Resultado DormelanPortType::InserirVistoria(const mVistoria &vistoria) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("InserirVistoria"), par("vistoria", vistoria));
}

// Both numbers are plain int, so swapping vis_isn and vis_sta would compile and send the key as
// the status; keep the order when calling.
Resultado DormelanPortType::AlterarStatusVistoria(const QString &cli_cpf_cnpj, int vis_isn, int vis_sta) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("AlterarStatusVistoria"), par("cli_cpf_cnpj", cli_cpf_cnpj),
                                    par("vis_isn", vis_isn), par("vis_sta", vis_sta));
}

Resultado DormelanPortType::InserirTipoImovel(const TipoImovel &tipo_imovel) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("InserirTipoImovel"), par("tipo_imovel", tipo_imovel));
}

Resultado DormelanPortType::InserirCaracteristica(const Caracteristica &caracteristica) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("InserirCaracteristica"),
                                    par("caracteristica", caracteristica));
}

// The element is called dca, not after the structure's type.
Resultado DormelanPortType::InserirDescricaoValorCaracteristica(const DescricaoValorCaracteristica &dca) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("InserirDescricaoValorCaracteristica"), par("dca", dca));
}

// Unlike the other inserts, which answer a Resultado, this one reads a
// ResultadoInserirCaracteristica.
ResultadoInserirCaracteristica DormelanPortType::InserirCaracteristicaVistoria(const CaracteristicaVistoria &cav) const
{
    return chamaVistoria<ResultadoInserirCaracteristica>(m_client, QStringLiteral("InserirCaracteristicaVistoria"),
                                                         par("cav", cav));
}

Resultado DormelanPortType::InserirObservacaoCaracteristicaVistoria(const ObservacaoCaracteristicaVistoria &observacao) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("InserirObservacaoCaracteristicaVistoria"),
                                    par("observacao", observacao));
}

Resultado DormelanPortType::InserirParecerVistoria(const ParecerVistoria &parecer) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("InserirParecerVistoria"), par("parecer", parecer));
}

// The element name is the plural fotos although the argument is one FotoVistoria; the name belongs
// to the message and has to stay.
Resultado DormelanPortType::InserirFotoVistoria(const FotoVistoria &fotos) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("InserirFotoVistoria"), par("fotos", fotos));
}

// Pattern of the deletes: no structure is sent, only cli_cpf_cnpj followed by the key of the
// record.
Resultado DormelanPortType::ExcluirUsuario(const QString &cli_cpf_cnpj, int usu_isn) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("ExcluirUsuario"), par("cli_cpf_cnpj", cli_cpf_cnpj),
                                    par("usu_isn", usu_isn));
}

Resultado DormelanPortType::ExcluirVistoria(const QString &cli_cpf_cnpj, int vis_isn) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("ExcluirVistoria"), par("cli_cpf_cnpj", cli_cpf_cnpj),
                                    par("vis_isn", vis_isn));
}

Resultado DormelanPortType::ExcluirTipoImovel(const QString &cli_cpf_cnpj, int tim_isn) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("ExcluirTipoImovel"), par("cli_cpf_cnpj", cli_cpf_cnpj),
                                    par("tim_isn", tim_isn));
}

Resultado DormelanPortType::ExcluirCaracteristica(const QString &cli_cpf_cnpj, int car_isn) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("ExcluirCaracteristica"),
                                    par("cli_cpf_cnpj", cli_cpf_cnpj), par("car_isn", car_isn));
}

// The one delete that takes two keys: car_isn goes before dca_isn, and both are int, so the
// compiler does not notice a swap.
Resultado DormelanPortType::ExcluirDescricaoValorCaracteristica(const QString &cli_cpf_cnpj, int car_isn,
                                                                int dca_isn) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("ExcluirDescricaoValorCaracteristica"),
                                    par("cli_cpf_cnpj", cli_cpf_cnpj), par("car_isn", car_isn), par("dca_isn", dca_isn));
}

// Takes cav_isn, whereas ExcluirCaracteristica takes car_isn; the two keys are not interchangeable
// even though both are int.
Resultado DormelanPortType::ExcluirCaracteristicaVistoria(const QString &cli_cpf_cnpj, int cav_isn) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("ExcluirCaracteristicaVistoria"),
                                    par("cli_cpf_cnpj", cli_cpf_cnpj), par("cav_isn", cav_isn));
}

Resultado DormelanPortType::ExcluirParecerVistoria(const QString &cli_cpf_cnpj, int pav_isn) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("ExcluirParecerVistoria"),
                                    par("cli_cpf_cnpj", cli_cpf_cnpj), par("pav_isn", pav_isn));
}

// The key is sent as imv_isn, a name that does not follow that of the operation.
Resultado DormelanPortType::ExcluirFotoVistoria(const QString &cli_cpf_cnpj, int imv_isn) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("ExcluirFotoVistoria"), par("cli_cpf_cnpj", cli_cpf_cnpj),
                                    par("imv_isn", imv_isn));
}

Resultado DormelanPortType::ExcluirObservacaoCaracteristicaVistoria(const QString &cli_cpf_cnpj, int ovv_isn) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("ExcluirObservacaoCaracteristicaVistoria"),
                                    par("cli_cpf_cnpj", cli_cpf_cnpj), par("ovv_isn", ovv_isn));
}

// Sends the same two elements as ExcluirUsuario; only the operation name separates the two
// requests, so take care when copying one from the other.
Resultado DormelanPortType::DesativarUsuario(const QString &cli_cpf_cnpj, int usu_isn) const
{
    return chamaVistoria<Resultado>(m_client, QStringLiteral("DesativarUsuario"), par("cli_cpf_cnpj", cli_cpf_cnpj),
                                    par("usu_isn", usu_isn));
}

// Pattern of the queries: each has a result type of its own, named after the operation with
// Retorno added.
ConsultarUsuariosRetorno DormelanPortType::ConsultarUsuarios(const QString &cli_cpf_cnpj) const
{
    return chamaVistoria<ConsultarUsuariosRetorno>(m_client, QStringLiteral("ConsultarUsuarios"),
                                                   par("cli_cpf_cnpj", cli_cpf_cnpj));
}

ConsultarTiposImovelRetorno DormelanPortType::ConsultarTiposImovel(const QString &cli_cpf_cnpj) const
{
    return chamaVistoria<ConsultarTiposImovelRetorno>(m_client, QStringLiteral("ConsultarTiposImovel"),
                                                      par("cli_cpf_cnpj", cli_cpf_cnpj));
}

// Both numbers are passed on as given. No value is singled out here as meaning "no filter", so a
// caller cannot leave one out.
ConsultarCaracteristicasRetorno DormelanPortType::ConsultarCaracteristicas(const QString &cli_cpf_cnpj, int tim_isn,
                                                                           int car_isn_pai) const
{
    return chamaVistoria<ConsultarCaracteristicasRetorno>(m_client, QStringLiteral("ConsultarCaracteristicas"),
                                                          par("cli_cpf_cnpj", cli_cpf_cnpj), par("tim_isn", tim_isn),
                                                          par("car_isn_pai", car_isn_pai));
}

// Sends ten elements. Four arguments are int and the four date limits are strings, so neighbours
// of the same type can be swapped without a compiler error; check the order at the call. The dates
// are passed on as text, with no format check or test that the start comes before the end.
ConsultarVistoriasRetorno DormelanPortType::ConsultarVistorias(const QString &cli_cpf_cnpj, int imo_isn, int pes_isn,
                                                               int pes_isn_inq_pro, const QString &vis_dat_age_ini,
                                                               const QString &vis_dat_age_fim, int vis_sta,
                                                               bool vis_tip_sinc, const QString &vis_dat_sinc_ini,
                                                               const QString &vis_dat_sinc_fim) const
{
    return chamaVistoria<ConsultarVistoriasRetorno>(
        m_client, QStringLiteral("ConsultarVistorias"), par("cli_cpf_cnpj", cli_cpf_cnpj), par("imo_isn", imo_isn),
        par("pes_isn", pes_isn), par("pes_isn_inq_pro", pes_isn_inq_pro), par("vis_dat_age_ini", vis_dat_age_ini),
        par("vis_dat_age_fim", vis_dat_age_fim), par("vis_sta", vis_sta), par("vis_tip_sinc", vis_tip_sinc),
        par("vis_dat_sinc_ini", vis_dat_sinc_ini), par("vis_dat_sinc_fim", vis_dat_sinc_fim));
}

// Asks by vis_isn and car_isn together, in that order; both are int.
ConsultarCaracteristicasVistoriaRetorno DormelanPortType::ConsultarCaracteristicasVistoria(const QString &cli_cpf_cnpj,
                                                                                           int vis_isn,
                                                                                           int car_isn) const
{
    return chamaVistoria<ConsultarCaracteristicasVistoriaRetorno>(
        m_client, QStringLiteral("ConsultarCaracteristicasVistoria"), par("cli_cpf_cnpj", cli_cpf_cnpj),
        par("vis_isn", vis_isn), par("car_isn", car_isn));
}

// Needs only car_isn beside cli_cpf_cnpj, with no property type, unlike ConsultarCaracteristicas.
ConsultarDescricaoValorCaracteristicasRetorno
DormelanPortType::ConsultarDescricaoValorCaracteristicas(const QString &cli_cpf_cnpj, int car_isn) const
{
    return chamaVistoria<ConsultarDescricaoValorCaracteristicasRetorno>(
        m_client, QStringLiteral("ConsultarDescricaoValorCaracteristicas"), par("cli_cpf_cnpj", cli_cpf_cnpj),
        par("car_isn", car_isn));
}

ConsultarParecerVistoriaRetorno DormelanPortType::ConsultarParecerVistoria(const QString &cli_cpf_cnpj,
                                                                           int vis_isn) const
{
    return chamaVistoria<ConsultarParecerVistoriaRetorno>(m_client, QStringLiteral("ConsultarParecerVistoria"),
                                                          par("cli_cpf_cnpj", cli_cpf_cnpj), par("vis_isn", vis_isn));
}

ConsultarFotoVistoriaRetorno DormelanPortType::ConsultarFotoVistoria(const QString &cli_cpf_cnpj, int vis_isn) const
{
    return chamaVistoria<ConsultarFotoVistoriaRetorno>(m_client, QStringLiteral("ConsultarFotoVistoria"),
                                                       par("cli_cpf_cnpj", cli_cpf_cnpj), par("vis_isn", vis_isn));
}

// Asks by cav_isn, not by vis_isn as the ConsultarParecerVistoria and ConsultarFotoVistoria
// queries do, so observations are fetched for one cav_isn at a time.
ConsultarObservacaoCaracteristicaVistoriaRetorno
DormelanPortType::ConsultarObservacaoCaracteristicaVistoria(const QString &cli_cpf_cnpj, int cav_isn) const
{
    return chamaVistoria<ConsultarObservacaoCaracteristicaVistoriaRetorno>(
        m_client, QStringLiteral("ConsultarObservacaoCaracteristicaVistoria"), par("cli_cpf_cnpj", cli_cpf_cnpj),
        par("cav_isn", cav_isn));
}

// Feeds the registration only; the methods above carry their own copy of the name. A new or
// renamed operation has to be changed in both places, since nothing compares them.
QStringList DormelanPortType::operations()
{
    return {QStringLiteral("AutenticarUsuario"),
            QStringLiteral("InserirUsuario"),
            QStringLiteral("InserirVistoria"),
            QStringLiteral("AlterarStatusVistoria"),
            QStringLiteral("InserirTipoImovel"),
            QStringLiteral("InserirCaracteristica"),
            QStringLiteral("InserirDescricaoValorCaracteristica"),
            QStringLiteral("InserirCaracteristicaVistoria"),
            QStringLiteral("InserirObservacaoCaracteristicaVistoria"),
            QStringLiteral("InserirParecerVistoria"),
            QStringLiteral("InserirFotoVistoria"),
            QStringLiteral("ExcluirUsuario"),
            QStringLiteral("ExcluirVistoria"),
            QStringLiteral("ExcluirTipoImovel"),
            QStringLiteral("ExcluirCaracteristica"),
            QStringLiteral("ExcluirDescricaoValorCaracteristica"),
            QStringLiteral("ExcluirCaracteristicaVistoria"),
            QStringLiteral("ExcluirParecerVistoria"),
            QStringLiteral("ExcluirFotoVistoria"),
            QStringLiteral("ExcluirObservacaoCaracteristicaVistoria"),
            QStringLiteral("DesativarUsuario"),
            QStringLiteral("ConsultarUsuarios"),
            QStringLiteral("ConsultarTiposImovel"),
            QStringLiteral("ConsultarCaracteristicas"),
            QStringLiteral("ConsultarVistorias"),
            QStringLiteral("ConsultarCaracteristicasVistoria"),
            QStringLiteral("ConsultarDescricaoValorCaracteristicas"),
            QStringLiteral("ConsultarParecerVistoria"),
            QStringLiteral("ConsultarFotoVistoria"),
            QStringLiteral("ConsultarObservacaoCaracteristicaVistoria")};
}

QStringList DormelanPortType::types()
{
    // The constants come from the structures themselves, so a type name is written in one place.
    // Only eight structures contribute an array name as well; CaracteristicaVistoriaRetorno does,
    // while CaracteristicaVistoria does not.
    const char *const nomes[] = {
        Resultado::soapType,
        ResultadoInserirCaracteristica::soapType,
        Usuario::soapType,
        ConsultarUsuariosRetorno::soapType,
        AutenticarUsuarioRetorno::soapType,
        TipoImovel::soapType,
        ConsultarTiposImovelRetorno::soapType,
        DescricaoValorCaracteristica::soapType,
        Caracteristica::soapType,
        ConsultarCaracteristicasRetorno::soapType,
        ConsultarDescricaoValorCaracteristicasRetorno::soapType,
        mVistoria::soapType,
        ConsultarVistoriasRetorno::soapType,
        CaracteristicaVistoria::soapType,
        CaracteristicaVistoriaRetorno::soapType,
        ConsultarCaracteristicasVistoriaRetorno::soapType,
        ObservacaoCaracteristicaVistoria::soapType,
        ConsultarObservacaoCaracteristicaVistoriaRetorno::soapType,
        ParecerVistoria::soapType,
        ConsultarParecerVistoriaRetorno::soapType,
        FotoVistoria::soapType,
        ConsultarFotoVistoriaRetorno::soapType,
        Usuario::soapArrayType,
        TipoImovel::soapArrayType,
        DescricaoValorCaracteristica::soapArrayType,
        Caracteristica::soapArrayType,
        mVistoria::soapArrayType,
        CaracteristicaVistoriaRetorno::soapArrayType,
        ObservacaoCaracteristicaVistoria::soapArrayType,
        FotoVistoria::soapArrayType,
    };
    QStringList out;
    for (const char *nome : nomes)
        out << QLatin1String(nome);
    return out;
}

void fgRegistraDormelanPortType()
{
    // Keeps its value between calls. It is a plain bool without a lock, which suits a single call
    // at program start rather than calls from several threads.
    static bool registrado = false;
    if (registrado)
        return;
    // Raised before the binding is built, so any later call returns at once.
    registrado = true;
    SoapBinding binding;
    binding.encoding = kDormelanEncoding;
    // The text goes in with its %operationName% marker as it stands; nothing in this function
    // replaces it.
    binding.soapAction = kDormelanSoapAction;
    // Pairs the internal name with the external one, for example InserirUsuario with
    // Dormelan.InserirUsuario. The calls made by chamaVistoria pass the internal name.
    for (const QString &operacao : DormelanPortType::operations())
        binding.operations.append({operacao, QStringLiteral("Dormelan.") + operacao});
    binding.types = DormelanPortType::types();
    registerSoapInterface({QStringLiteral("DormelanPortType"), kDormelanNamespace, QString(), QString()}, binding);
}

DormelanPortType GetDormelanPortType()
{
    SoapEndpoint endpoint;
    // Read at each call, so a client obtained earlier keeps the address it was built with. No
    // check is made here: with an empty address the object is still returned, and its first
    // operation throws SoapError.
    endpoint.url = privateSettings().inspectionUrl;
    endpoint.nameSpace = kDormelanNamespace;
    // Encoding, namespace and SOAP action come from the same constants as the registration, which
    // keeps the two descriptions in agreement.
    endpoint.encoding = kDormelanEncoding;
    endpoint.soapAction = kDormelanSoapAction;
    endpoint.typed = true;
    // The size limit comes from the general web setting, not from a value specific to inspections,
    // so changing that setting affects this client too.
    endpoint.maxAnswerBytes = privateSettings().webMaxAnswerBytes();
    return DormelanPortType(endpoint);
}

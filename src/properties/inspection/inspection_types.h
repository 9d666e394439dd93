/*
 * Describes each value of the service once, so that the same description serves writing and
 * reading. The templates in inspection_soap_values.h accept a struct because it has `soapType`,
 * then call its `eachMember`, which passes each element name together with the matching field.
 * Nested structs and lists are followed the same way, so an answer such as
 * `ConsultarCaracteristicasRetorno` fills its characteristics and their `dcas` in one call.
 * Nothing here checks one field against another: counts, flags and lists arrive side by side as
 * the service sent them.
 */
#pragma once
// The values of the property-inspection web service (DormelanPortType): users of the
// inspection application, property types, characteristics with their descriptive values,
// inspections with their characteristic values, observations, opinion and photos, all
// keyed by the agency's CPF/CNPJ.
//
// Plain value types: a result holds its lists and nested objects, which go with it. Each
// type names its members in the service's order (eachMember) and its type name in the
// service's namespace; a type sent in lists names its array type too.

#include <QList>
#include <QString>

// The shortest answer: a result code and a text. The other answers repeat these two members
// instead of inheriting them; `eachMember` visits just what it names, so members of a base would
// have to be named again anyway.
struct Resultado
{
    // Zero is also what a missing, nil or empty element gives, so a 0 does not prove that the
    // service sent one. As an int it takes "1" but refuses "true".
    int sucesso = 0;
    QString mensagem;

    // Makes the struct a `SoapStruct` and becomes its xsi:type, here "ns1:Resultado". Without it
    // the struct templates no longer accept the type and its calls do not compile.
    static constexpr const char *soapType = "Resultado";
    // `S` is deduced as const when a value is written and as non-const when it is read, so one
    // list of members serves both directions. `f` is called with several field types, so it must
    // be generic.
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        // The text must equal the service's element name letter for letter. On reading, a
        // misspelled name finds no element and the field silently keeps its default; on writing it
        // goes out misspelled.
        f("sucesso", s.sucesso);
        f("mensagem", s.mensagem);
    }
};

struct ResultadoInserirCaracteristica
{
    int sucesso = 0;
    QString mensagem;
    // Stays 0 when the answer carries none, so read it together with `sucesso`.
    int cav_isn = 0;

    static constexpr const char *soapType = "ResultadoInserirCaracteristica";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("sucesso", s.sucesso);
        f("mensagem", s.mensagem);
        f("cav_isn", s.cav_isn);
    }
};

// Travels both alone and as an item of `UsuarioArray`. A field added to the struct but not to
// `eachMember` is neither sent nor read, and no error tells of it.
struct Usuario
{
    QString cli_cpf_cnpj;
    int pes_isn = 0;
    int usu_isn = 0;
    QString usu_des_login;
    QString usu_des_sen;
    int usu_tip_fun = 0;
    // Written as "true" or "false"; read from those words or from "1" and "0". Other text, such as
    // "S" or "2", is refused.
    bool usu_tip_bloq = false;

    static constexpr const char *soapType = "Usuario";
    static constexpr const char *soapArrayType = "UsuarioArray";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("cli_cpf_cnpj", s.cli_cpf_cnpj);
        f("pes_isn", s.pes_isn);
        f("usu_isn", s.usu_isn);
        f("usu_des_login", s.usu_des_login);
        f("usu_des_sen", s.usu_des_sen);
        f("usu_tip_fun", s.usu_tip_fun);
        f("usu_tip_bloq", s.usu_tip_bloq);
    }
};
using UsuarioArray = QList<Usuario>;

struct ConsultarUsuariosRetorno
{
    int sucesso = 0;
    QString mensagem;
    // Empty both when the service sends an empty list and when it leaves the element out, so the
    // size alone does not tell a failed query from one without users.
    UsuarioArray usuarios;

    static constexpr const char *soapType = "ConsultarUsuariosRetorno";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("sucesso", s.sucesso);
        f("mensagem", s.mensagem);
        f("usuarios", s.usuarios);
    }
};

// Has the same shape as `ResultadoInserirCaracteristica` except for its third member, yet it must
// stay a type of its own, since `soapType` and the element name both differ.
struct AutenticarUsuarioRetorno
{
    int sucesso = 0;
    QString mensagem;
    int pes_isn = 0;

    static constexpr const char *soapType = "AutenticarUsuarioRetorno";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("sucesso", s.sucesso);
        f("mensagem", s.mensagem);
        f("pes_isn", s.pes_isn);
    }
};

// The order of the calls in `eachMember` is the order of the written elements. Reading looks
// members up by name and does not depend on it.
struct TipoImovel
{
    QString cli_cpf_cnpj;
    int tim_isn = 0;
    QString tim_des;
    QString tim_des_abrev;

    static constexpr const char *soapType = "TipoImovel";
    static constexpr const char *soapArrayType = "TipoImovelArray";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("cli_cpf_cnpj", s.cli_cpf_cnpj);
        f("tim_isn", s.tim_isn);
        f("tim_des", s.tim_des);
        f("tim_des_abrev", s.tim_des_abrev);
    }
};
using TipoImovelArray = QList<TipoImovel>;

struct ConsultarTiposImovelRetorno
{
    int sucesso = 0;
    QString mensagem;
    TipoImovelArray tipos_imovel;

    static constexpr const char *soapType = "ConsultarTiposImovelRetorno";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("sucesso", s.sucesso);
        f("mensagem", s.mensagem);
        f("tipos_imovel", s.tipos_imovel);
    }
};

// Used in three places: in the `dcas` of `Caracteristica`, in those of
// `CaracteristicaVistoriaRetorno`, and in the answer that holds such values alone. A change to its
// members alters all three.
struct DescricaoValorCaracteristica
{
    QString cli_cpf_cnpj;
    int dca_isn = 0;
    int car_isn = 0;
    QString dca_des;

    static constexpr const char *soapType = "DescricaoValorCaracteristica";
    static constexpr const char *soapArrayType = "DescricaoValorCaracteristicaArray";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("cli_cpf_cnpj", s.cli_cpf_cnpj);
        f("dca_isn", s.dca_isn);
        f("car_isn", s.car_isn);
        f("dca_des", s.dca_des);
    }
};
using DescricaoValorCaracteristicaArray = QList<DescricaoValorCaracteristica>;

struct Caracteristica
{
    QString cli_cpf_cnpj;
    int tim_isn = 0;
    int car_isn = 0;
    // Refers to another characteristic by number. This type has no list of children, so a tree
    // must be put together from these numbers, unlike `CaracteristicaVistoriaRetorno`, which nests
    // them.
    int car_isn_pai = 0;
    QString car_des;
    int car_tip = 0;
    // Read with a decimal point whatever the user's locale: "2.50" gives 2.5, while "2,50" is
    // refused.
    double car_val_min = 0;
    double car_val_max = 0;
    int car_tip_def = 0;
    QString car_des_mas;
    QString car_des_uni;
    bool car_tip_obr_vis = false;
    bool car_tip_cmd = false;
    // When a characteristic is written, an empty list still goes out, as an array element of size
    // 0; it is not left out.
    DescricaoValorCaracteristicaArray dcas;

    static constexpr const char *soapType = "Caracteristica";
    static constexpr const char *soapArrayType = "CaracteristicaArray";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("cli_cpf_cnpj", s.cli_cpf_cnpj);
        f("tim_isn", s.tim_isn);
        f("car_isn", s.car_isn);
        f("car_isn_pai", s.car_isn_pai);
        f("car_des", s.car_des);
        f("car_tip", s.car_tip);
        f("car_val_min", s.car_val_min);
        f("car_val_max", s.car_val_max);
        f("car_tip_def", s.car_tip_def);
        f("car_des_mas", s.car_des_mas);
        f("car_des_uni", s.car_des_uni);
        f("car_tip_obr_vis", s.car_tip_obr_vis);
        f("car_tip_cmd", s.car_tip_cmd);
        f("dcas", s.dcas);
    }
};
using CaracteristicaArray = QList<Caracteristica>;

struct ConsultarCaracteristicasRetorno
{
    int sucesso = 0;
    QString mensagem;
    CaracteristicaArray caracteristicas;

    static constexpr const char *soapType = "ConsultarCaracteristicasRetorno";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("sucesso", s.sucesso);
        f("mensagem", s.mensagem);
        f("caracteristicas", s.caracteristicas);
    }
};

struct ConsultarDescricaoValorCaracteristicasRetorno
{
    int sucesso = 0;
    QString mensagem;
    // The same element name and item type as `Caracteristica::dcas`, but here directly under the
    // answer, without the characteristic around it.
    DescricaoValorCaracteristicaArray dcas;

    static constexpr const char *soapType = "ConsultarDescricaoValorCaracteristicasRetorno";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("sucesso", s.sucesso);
        f("mensagem", s.mensagem);
        f("dcas", s.dcas);
    }
};

// An inspection (the service's own name for the type keeps its lower-case "m").
struct mVistoria
{
    QString cli_cpf_cnpj;
    int vis_isn = 0;
    int imo_isn = 0;
    int tim_isn = 0;
    QString tim_des;
    int pes_isn = 0;
    int pes_isn_inq_pro = 0;
    QString imo_des_end;
    QString imo_des_bai;
    // Dates and hours of an inspection are plain text here. They are neither parsed nor checked on
    // the way in or out, so whoever fills or shows them must agree with the service on the format.
    QString vis_dat;
    QString vis_dat_age;
    int vis_tip_vis = 0;
    int vis_sta = 0;
    QString vis_des_hor_ini;
    QString vis_des_hor_fim;
    bool vis_tip_sinc = false;
    QString vis_dat_sinc;

    static constexpr const char *soapType = "mVistoria";
    // Does not follow from `soapType`: there is no "m" in front, as there is in "mVistoria". The
    // two names must be kept apart when either is edited.
    static constexpr const char *soapArrayType = "VistoriaArray";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("cli_cpf_cnpj", s.cli_cpf_cnpj);
        f("vis_isn", s.vis_isn);
        f("imo_isn", s.imo_isn);
        f("tim_isn", s.tim_isn);
        f("tim_des", s.tim_des);
        f("pes_isn", s.pes_isn);
        f("pes_isn_inq_pro", s.pes_isn_inq_pro);
        f("imo_des_end", s.imo_des_end);
        f("imo_des_bai", s.imo_des_bai);
        f("vis_dat", s.vis_dat);
        f("vis_dat_age", s.vis_dat_age);
        f("vis_tip_vis", s.vis_tip_vis);
        f("vis_sta", s.vis_sta);
        f("vis_des_hor_ini", s.vis_des_hor_ini);
        f("vis_des_hor_fim", s.vis_des_hor_fim);
        f("vis_tip_sinc", s.vis_tip_sinc);
        f("vis_dat_sinc", s.vis_dat_sinc);
    }
};
using VistoriaArray = QList<mVistoria>;

struct ConsultarVistoriasRetorno
{
    int sucesso = 0;
    QString mensagem;
    // Read from its own element and not compared with `vistorias.size()`. Loop over the list, not
    // up to this number.
    int qtd_vistorias = 0;
    VistoriaArray vistorias;

    static constexpr const char *soapType = "ConsultarVistoriasRetorno";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("sucesso", s.sucesso);
        f("mensagem", s.mensagem);
        f("qtd_vistorias", s.qtd_vistorias);
        f("vistorias", s.vistorias);
    }
};

// The flat form of a characteristic's value in an inspection, with numbers and texts only. It is
// not a prefix of `CaracteristicaVistoriaRetorno`: `car_tip` is the fifth member here and the
// sixteenth there, so the two member lists cannot be shared.
struct CaracteristicaVistoria
{
    QString cli_cpf_cnpj;
    int cav_isn = 0;
    int vis_isn = 0;
    int car_isn = 0;
    int car_tip = 0;
    int dca_isn = 0;
    int cav_num_seq = 0;
    int cav_tip_con = 0;
    int cav_qtd = 0;
    QString cav_des;
    QString cav_obs;
    // A double whose default 0 is also what a missing element gives; the value alone does not tell
    // "zero" from "not filled in".
    double cav_val = 0;
    int cav_tip_res = 0;
    int tem_filhas = 0;

    static constexpr const char *soapType = "CaracteristicaVistoria";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("cli_cpf_cnpj", s.cli_cpf_cnpj);
        f("cav_isn", s.cav_isn);
        f("vis_isn", s.vis_isn);
        f("car_isn", s.car_isn);
        f("car_tip", s.car_tip);
        f("dca_isn", s.dca_isn);
        f("cav_num_seq", s.cav_num_seq);
        f("cav_tip_con", s.cav_tip_con);
        f("cav_qtd", s.cav_qtd);
        f("cav_des", s.cav_des);
        f("cav_obs", s.cav_obs);
        f("cav_val", s.cav_val);
        f("cav_tip_res", s.cav_tip_res);
        f("tem_filhas", s.tem_filhas);
    }
};

// A characteristic of an inspection as the service returns it, with its child
// characteristics (each with its own children).
struct CaracteristicaVistoriaRetorno
{
    QString cli_cpf_cnpj;
    int cav_isn = 0;
    int vis_isn = 0;
    int car_isn = 0;
    int dca_isn = 0;
    QString dca_des;
    int cav_num_seq = 0;
    int cav_tip_con = 0;
    int cav_qtd = 0;
    QString cav_des;
    QString cav_obs;
    double cav_val = 0;
    int cav_tip_res = 0;
    // `tem_filhas` and `qtd_filhas` come as numbers of their own, and reading does not tie them to
    // `filhas`. After a local change to the list they keep their old values unless they are set
    // too.
    int tem_filhas = 0;
    int qtd_filhas = 0;
    int car_tip = 0;
    bool car_tip_cmd = false;
    // An int here but a bool in `Caracteristica`. The difference matters on reading: "2" is
    // accepted here and refused there, while "true" is accepted there and refused here.
    int car_tip_obr_vis = 0;
    QString car_des;
    QString car_des_uni;
    double car_val_min = 0;
    double car_val_max = 0;
    int car_isn_pai = 0;
    DescricaoValorCaracteristicaArray dcas;
    // A list may hold the type still being defined because its items live outside the object; a
    // direct member of the same type would not compile. The reader calls itself once per level,
    // and a characteristic without children ends the descent with an empty list.
    QList<CaracteristicaVistoriaRetorno> filhas;
    QString observacao;

    static constexpr const char *soapType = "CaracteristicaVistoriaRetorno";
    static constexpr const char *soapArrayType = "CaracteristicaVistoriaRetornoArray";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("cli_cpf_cnpj", s.cli_cpf_cnpj);
        f("cav_isn", s.cav_isn);
        f("vis_isn", s.vis_isn);
        f("car_isn", s.car_isn);
        f("dca_isn", s.dca_isn);
        f("dca_des", s.dca_des);
        f("cav_num_seq", s.cav_num_seq);
        f("cav_tip_con", s.cav_tip_con);
        f("cav_qtd", s.cav_qtd);
        f("cav_des", s.cav_des);
        f("cav_obs", s.cav_obs);
        f("cav_val", s.cav_val);
        f("cav_tip_res", s.cav_tip_res);
        f("tem_filhas", s.tem_filhas);
        f("qtd_filhas", s.qtd_filhas);
        f("car_tip", s.car_tip);
        f("car_tip_cmd", s.car_tip_cmd);
        f("car_tip_obr_vis", s.car_tip_obr_vis);
        f("car_des", s.car_des);
        f("car_des_uni", s.car_des_uni);
        f("car_val_min", s.car_val_min);
        f("car_val_max", s.car_val_max);
        f("car_isn_pai", s.car_isn_pai);
        f("dcas", s.dcas);
        f("filhas", s.filhas);
        f("observacao", s.observacao);
    }
};
using CaracteristicaVistoriaRetornoArray = QList<CaracteristicaVistoriaRetorno>;

struct ConsultarCaracteristicasVistoriaRetorno
{
    int sucesso = 0;
    QString mensagem;
    int qtd_pai = 0;
    // Counts just the outermost level: one parent with two children gives size 1 here and size 2
    // in that parent's `filhas`. Code that needs every characteristic has to descend.
    CaracteristicaVistoriaRetornoArray caracteristicas_vistoria;

    static constexpr const char *soapType = "ConsultarCaracteristicasVistoriaRetorno";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("sucesso", s.sucesso);
        f("mensagem", s.mensagem);
        f("qtd_pai", s.qtd_pai);
        f("caracteristicas_vistoria", s.caracteristicas_vistoria);
    }
};

// `ovv_obs` and `ovv_obs_ext` travel as two separate texts; nothing here joins them or splits a
// long one, so that is left to the code that uses the value.
struct ObservacaoCaracteristicaVistoria
{
    QString cli_cpf_cnpj;
    int cav_isn = 0;
    int ovv_isn = 0;
    int ovv_num_seq = 0;
    QString ovv_obs;
    QString ovv_obs_ext;

    static constexpr const char *soapType = "ObservacaoCaracteristicaVistoria";
    static constexpr const char *soapArrayType = "ObservacaoCaracteristicaVistoriaArray";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("cli_cpf_cnpj", s.cli_cpf_cnpj);
        f("cav_isn", s.cav_isn);
        f("ovv_isn", s.ovv_isn);
        f("ovv_num_seq", s.ovv_num_seq);
        f("ovv_obs", s.ovv_obs);
        f("ovv_obs_ext", s.ovv_obs_ext);
    }
};
using ObservacaoCaracteristicaVistoriaArray = QList<ObservacaoCaracteristicaVistoria>;

struct ConsultarObservacaoCaracteristicaVistoriaRetorno
{
    int sucesso = 0;
    QString mensagem;
    int qtd_obs = 0;
    // A list, although `CaracteristicaVistoriaRetorno` has a plain text under the same element
    // name. The two are told apart by the field's type alone.
    ObservacaoCaracteristicaVistoriaArray observacao;

    static constexpr const char *soapType = "ConsultarObservacaoCaracteristicaVistoriaRetorno";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("sucesso", s.sucesso);
        f("mensagem", s.mensagem);
        f("qtd_obs", s.qtd_obs);
        f("observacao", s.observacao);
    }
};

// The opinion is spread over three texts. Each is read and written by itself, so a change to how a
// text is divided must cover all three.
struct ParecerVistoria
{
    QString cli_cpf_cnpj;
    int pav_isn = 0;
    int vis_isn = 0;
    QString pav_des;
    QString pav_des_ext;
    QString pav_des_ext2;

    static constexpr const char *soapType = "ParecerVistoria";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("cli_cpf_cnpj", s.cli_cpf_cnpj);
        f("pav_isn", s.pav_isn);
        f("vis_isn", s.vis_isn);
        f("pav_des", s.pav_des);
        f("pav_des_ext", s.pav_des_ext);
        f("pav_des_ext2", s.pav_des_ext2);
    }
};

struct ConsultarParecerVistoriaRetorno
{
    int sucesso = 0;
    QString mensagem;
    // Filled apart from `parecer`. A missing or nil `parecer` gives a default `ParecerVistoria`,
    // with zero numbers and empty texts, not a null.
    int tem_parecer = 0;
    ParecerVistoria parecer;   // empty when the inspection has none

    static constexpr const char *soapType = "ConsultarParecerVistoriaRetorno";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("sucesso", s.sucesso);
        f("mensagem", s.mensagem);
        f("tem_parecer", s.tem_parecer);
        f("parecer", s.parecer);
    }
};

struct FotoVistoria
{
    QString cli_cpf_cnpj;
    int imv_isn = 0;
    int vis_isn = 0;
    QString imv_des;
    QString imv_nom;
    // The picture as base64 text, kept just as it came: line breaks inside it are not removed and
    // nothing is decoded here.
    QString imv_base64;
    int imv_num = 0;
    QString imv_dat;
    QString imv_obs;
    int imv_tip_exib = 0;

    static constexpr const char *soapType = "FotoVistoria";
    static constexpr const char *soapArrayType = "FotoVistoriaArray";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("cli_cpf_cnpj", s.cli_cpf_cnpj);
        f("imv_isn", s.imv_isn);
        f("vis_isn", s.vis_isn);
        f("imv_des", s.imv_des);
        f("imv_nom", s.imv_nom);
        f("imv_base64", s.imv_base64);
        f("imv_num", s.imv_num);
        f("imv_dat", s.imv_dat);
        f("imv_obs", s.imv_obs);
        f("imv_tip_exib", s.imv_tip_exib);
    }
};
using FotoVistoriaArray = QList<FotoVistoria>;

struct ConsultarFotoVistoriaRetorno
{
    int sucesso = 0;
    QString mensagem;
    int qtd_fotos = 0;
    // Holds the text of all the returned pictures at once, so memory grows with the whole answer
    // and not with the picture being shown.
    FotoVistoriaArray fotos;

    static constexpr const char *soapType = "ConsultarFotoVistoriaRetorno";
    template <class S, class F> static void eachMember(S &s, F &&f)
    {
        f("sucesso", s.sucesso);
        f("mensagem", s.mensagem);
        f("qtd_fotos", s.qtd_fotos);
        f("fotos", s.fotos);
    }
};

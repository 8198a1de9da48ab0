// The tests made before a line's type decides its handler: DSC and DSE for
// every line, then the proprietary sentences known by their address field
// (only for lines without a network connection), then the position-sharing
// service's replies (for every line). A handler that answers kGoOn lets the
// line go on to the next tests and then to the type dispatch.

#include <cstring>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_sentence.h"

const kvoNMEA::AddressRow kvoNMEA::kAddressHandlers[] = {
    // match   text   network fewest short_result handler
    {AddressMatch::kType, "DSC", true, 12, kGoOn, &kvoNMEA::OnDSC},
    {AddressMatch::kType, "DSE", true, 7, kGoOn, &kvoNMEA::OnDSE},
    {AddressMatch::kWhole, "$PMOB", false, 4, 1, &kvoNMEA::OnPMOB},
    {AddressMatch::kWhole, "$PSTOB", false, 2, 1, &kvoNMEA::OnPSTOB},
    {AddressMatch::kWhole, "$PGRMZ", false, 2, 1, &kvoNMEA::OnPGRMZ},
    {AddressMatch::kWhole, "$PTTKD", false, 0, 1, &kvoNMEA::OnRecognisedAddress},
    {AddressMatch::kWhole, "$PTTKV", false, 0, 1, &kvoNMEA::OnRecognisedAddress},
    {AddressMatch::kWhole, "$GPGBS", false, 0, 1, &kvoNMEA::OnRecognisedAddress},
    {AddressMatch::kWhole, "$PBVE", false, 2, 1, &kvoNMEA::OnPBVE},
    // Field 1 "GPwpl" makes it a waypoint; the handler lets any other go on.
    {AddressMatch::kBeginning, "$PFEC", false, 0, 1, &kvoNMEA::OnPFEC},
    {AddressMatch::kWhole, "$PMGNWPL", false, 10, 1, &kvoNMEA::OnPMGNWPL},
    // Recognised only with more than three fields.
    {AddressMatch::kBeginning, "$PMGNVER", false, 4, kGoOn, &kvoNMEA::OnPMGNVER},
    {AddressMatch::kWhole, "$FRSES", true, 0, 1, &kvoNMEA::OnRecognisedAddress},
    {AddressMatch::kWhole, "$FRRMC", true, 0, 1, &kvoNMEA::OnRecognisedAddress},
    {AddressMatch::kWhole, "$FRPOS", true, 11, 1, &kvoNMEA::OnFRPOS},
};

int kvoNMEA::DispatchByAddress(NmeaSentence& s, bool network) {
    const std::string& address = s.f[0];
    for (const AddressRow& row : kAddressHandlers) {
        if (network && !row.network) continue;
        const size_t length = std::strlen(row.text);
        bool match = false;
        switch (row.match) {
            case AddressMatch::kType:
                match = address.size() >= length &&
                        address.compare(address.size() - length, length, row.text) == 0;
                break;
            case AddressMatch::kWhole:
                match = address == row.text;
                break;
            case AddressMatch::kBeginning:
                match = address.compare(0, length, row.text) == 0;
                break;
        }
        if (!match) continue;
        const int result = s.n() >= row.fewest ? (this->*(row.handle))(s) : row.short_result;
        if (result != kGoOn) return result;
    }
    return kGoOn;
}

std::vector<kvoNMEA::SentenceRoute> kvoNMEA::SentenceRoutes() {
    std::vector<SentenceRoute> routes;
    for (const AddressRow& row : kAddressHandlers)
        routes.push_back({row.text, true, row.network, row.fewest, row.short_result});
    for (const HandlerRow& row : TypeRows())
        routes.push_back({row.type, false, row.network, row.fewest, row.short_unused ? 0 : 1});
    return routes;
}

#include "kvo/view/model/tessel_doc.h"

#include "kvo/view/model/app_title.h"

bool CTesselDoc::OnNewDocument() {
    m_Title = "Tidewisp - v";
    m_Version = kKvoVersion;
    return true;
}

#pragma once

namespace nivora {

// The maker's pages, opened in the user's browser from the settings dialog.
constexpr char MakerWebSite[] = "https://nivora.example/";
constexpr char DonationPage[] = "https://nivora.example/donate";

} // namespace nivora

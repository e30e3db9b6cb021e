#pragma once

#include <string>

// The publisher's pages that the connect page opens, and its name (the website row's title).
// Settings of the build (`BuildSettings`, empty unless the build sets them), each replaced at run
// time by its environment variable when that is set and not empty. The addresses are handed to
// the engine's open-URL as they are, which starts a browser only for http(s) addresses.
struct ConnectPages {
    std::string facebook;       // $GAME_CONNECT_FACEBOOK_URL
    std::string instagram;      // $GAME_CONNECT_INSTAGRAM_URL
    std::string twitter;        // $GAME_CONNECT_TWITTER_URL
    std::string youtube;        // $GAME_CONNECT_YOUTUBE_URL
    std::string website;        // $GAME_CONNECT_WEBSITE_URL
    std::string publisherName;  // $GAME_PUBLISHER_NAME

    // The build's values and the variables, read now.
    static ConnectPages fromBuildAndEnvironment();
};

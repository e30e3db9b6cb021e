/*
 * Collects the page addresses and publisher name into one struct, pairing each build setting with
 * the environment variable that can replace it.
 */
#include "app/connect/ConnectPages.h"

#include "core/settings/BuildSettings.h"

ConnectPages ConnectPages::fromBuildAndEnvironment() {
    using BuildSettings::valueOrEnvironment;
    // Nothing is cached: a changed variable shows in the next struct built, while those already
    // handed out keep their values.
    ConnectPages pages;
    pages.facebook = valueOrEnvironment("GAME_CONNECT_FACEBOOK_URL", BuildSettings::connectFacebookUrl());
    pages.instagram = valueOrEnvironment("GAME_CONNECT_INSTAGRAM_URL", BuildSettings::connectInstagramUrl());
    pages.twitter = valueOrEnvironment("GAME_CONNECT_TWITTER_URL", BuildSettings::connectTwitterUrl());
    pages.youtube = valueOrEnvironment("GAME_CONNECT_YOUTUBE_URL", BuildSettings::connectYoutubeUrl());
    pages.website = valueOrEnvironment("GAME_CONNECT_WEBSITE_URL", BuildSettings::connectWebsiteUrl());
    pages.publisherName = valueOrEnvironment("GAME_PUBLISHER_NAME", BuildSettings::publisherName());
    return pages;
}

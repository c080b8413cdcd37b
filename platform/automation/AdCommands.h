#pragma once

// Script commands for the simulated ad networks (see AdNetworks):
//   ads NETWORK.FORMAT fill|nofill|error|fail-present|null [SECONDS]
//                                what the format's next loads do, and optionally their latency in virtual seconds;
//                                fail-present makes the format's shows fail from now on, ads loaded earlier included
//   ads admob.thread worker|ui   where the first network's callbacks run from the next frame on
//   ads unity.init ok|fail       whether the second network's first Initialize succeeds
//   ad close|reward|skip|complete|fail|unknown|back
//                                acts on the full-screen ad on screen, then runs one frame, so its callbacks have
//                                run when the next line starts; fails when nothing is on screen or the action means
//                                nothing for that ad:
//       admob.interstitial, admob.appopen: close, skip, complete: closed event; fail: failed-to-present event and
//                                no closed event; reward, unknown: refused
//       admob.rewarded: close, skip: closed event, with the reward only if the countdown had already ended;
//                                reward: the reward callback now, the ad stays; complete: the reward (unless given)
//                                then the closed event; fail: failed-to-present event; unknown: refused
//       a banner's page (opened by a tap on an admob.banner strip): close, skip, complete: the banner's
//                                full-screen-content-closed event; reward, fail, unknown: refused
//       unity.video: close: completed once the video has ended (its countdown, or ad reward), skipped before;
//                                skip: skipped; complete: completed; unknown: not determined; reward: the video
//                                plays to its end now and stays on screen; fail: a show failure (video player error)
//                                A tap on TestAdCloseButton is `ad close`. back is what the ad does with the back
//                                key (`key back` while it shows): every admob ad closes as with close, and
//                                unity.video refuses it.
//   expect ad-request NETWORK.FORMAT [KEY=VALUE | !KEY ...]
//                                the latest request of that format exists and carries each extra (!KEY: lacks it)
//   expect ad-requests NETWORK.FORMAT N   exactly N requests of that format so far
//   expect metadata CATEGORY KEY=VALUE... the latest metadata record of that category has those entries
//   expect ads-shown F1,F2,... | -         the formats on screen (full-screen and banners), in the order
//                                          admob.banner, admob.interstitial, admob.rewarded, admob.appopen,
//                                          unity.video, unity.banner
//   print ads                    the requests, the metadata records and what is on screen
// and, separately, the app-state change the first network's notifier reports:
//   app background|foreground    then runs one frame

namespace platform {

class AdNetworks;
class ScriptRunner;

void AddAdCommands(ScriptRunner& runner, AdNetworks& networks);
void AddAppStateCommands(ScriptRunner& runner, AdNetworks& networks);

} // namespace platform

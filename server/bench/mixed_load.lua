-- wrk script: what players' games send, in the proportions of their starts, over the filled members
-- (see fill_ranking.cpp). A start sends the promotion list, the version check and the member report
-- once, and every return to the lobby (about three a start) a ranking input; the ranking panel, the
-- referral panel, an inviter's registration and the backups come now and then.
local players = tonumber(os.getenv("PLAYERS") or "100000")
math.randomseed(os.time() + tonumber(tostring({}):sub(8), 16))

local mix = {  -- {requests per 100, kind}
  {12, "game_list"}, {12, "version_check"}, {12, "member"}, {38, "ranking_input"}, {10, "ranking_view"},
  {4, "recommend_reward"}, {2, "recommend_input"}, {5, "save"}, {2, "save_check"}, {3, "load"},
}
local total = 0
for _, m in ipairs(mix) do total = total + m[1] end

local function pick()
  local r = math.random(1, total)
  for _, m in ipairs(mix) do
    r = r - m[1]
    if r <= 0 then return m[2] end
  end
  return mix[1][2]
end

local function post(path, body, i)
  local headers = {["Content-Type"] = "application/json"}
  if i then headers["Authorization"] = "Bearer bench-secret-" .. i end
  return wrk.format("POST", "/api/" .. path, headers, body)
end

request = function()
  local kind = pick()
  local i = math.random(0, players - 1)
  local id = "bench-" .. i
  if kind == "game_list" then
    return post("game_list.php", '{"package_name":"kr.co.quarvel.velmora","adult_check":"0","global_check":"0","store":"google"}')
  elseif kind == "version_check" then
    return post("version_check.php", '{"package_name":"kr.co.quarvel.velmora","store":"google"}')
  elseif kind == "member" then
    return post("velmora/member.php", string.format('{"user_id":"%s","user_name":"Bench %d","phone_model":"bench",'
      .. '"sdk_version":"","game_version":"v 1.2.1","store":"google"}', id, i), i)
  elseif kind == "ranking_input" then
    -- Most returns to the lobby bring other money; some bring the same.
    local score1 = math.random(100000, 999999) * 1000000000 + math.random(0, 999999999)
    return post("velmora/ranking_input.php", string.format('{"user_id":"%s","score0":0,"score1":%d}', id, score1), i)
  elseif kind == "ranking_view" then
    return post("velmora/ranking_view.php", string.format('{"user_id":"%s"}', id), i)
  elseif kind == "recommend_reward" then
    return post("recommend_reward.php", string.format('{"store":"google","package_name":"kr.co.quarvel.velmora","user_id":"%s"}', id), i)
  elseif kind == "recommend_input" then
    local inviter = math.random(0, players - 1)
    return post("recommend_input.php", string.format('{"store":"google","package_name":"kr.co.quarvel.velmora",'
      .. '"user_id":"%s","recommend_id":"bench-%d"}', id, inviter), i)
  else
    local path = kind == "save" and "velmora/game_data_save.php"
      or kind == "save_check" and "velmora/game_data_save_check.php" or "velmora/game_data_load.php"
    if kind == "load" then return post(path, string.format('{"user_id":"%s"}', id), i) end
    local data = string.format('{\\"game_money\\":\\"%d\\",\\"coffer_money\\":\\"\\",\\"item\\":%d}',
      math.random(0, 999999999), math.random(0, 9))
    return post(path, string.format('{"user_id":"%s","save_data":"%s"}', id, data), i)
  end
end

done = dofile((debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "report.lua")

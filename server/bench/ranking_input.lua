-- wrk script: ranking input of random filled members (see fill_ranking.cpp) with new money each time.
local players = tonumber(os.getenv("PLAYERS") or "100000")
math.randomseed(os.time())

request = function()
  local i = math.random(0, players - 1)
  local score1 = math.random(100000, 999999) * 1000000000 + math.random(0, 999999999)
  local body = string.format('{"user_id":"bench-%d","score0":0,"score1":%d}', i, score1)
  local headers = {["Content-Type"] = "application/json", ["Authorization"] = "Bearer bench-secret-" .. i}
  return wrk.format("POST", "/api/velmora/ranking_input.php", headers, body)
end

done = dofile((debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "report.lua")

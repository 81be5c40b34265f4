-- wrk script: the version check, which touches no database (the server's own speed).
local body = '{"package_name":"kr.co.quarvel.velmora","store":"google"}'
request = function()
  return wrk.format("POST", "/api/version_check.php", {["Content-Type"] = "application/json"}, body)
end

done = dofile((debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "report.lua")

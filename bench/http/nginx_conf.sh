# The nginx yardstick's configuration, shared by the HTTP benchmarks (sourced).
# nginx_conf DIR PORT ROOT: writes DIR/nginx.conf for a server on 127.0.0.1:PORT
# serving ROOT, with every file nginx writes kept inside DIR.
nginx_conf() {
    local dir=$1 port=$2 root=$3
    cat >"$dir/nginx.conf" <<CONF
daemon off;
worker_processes auto;
worker_rlimit_nofile 8192;
pid $dir/nginx.pid;
error_log $dir/error.log;
events { worker_connections 4096; }
http {
    access_log off;
    # Faster than sendfile for a small file on loopback on this machine.
    sendfile off;
    types { text/css css; text/html html; }
    client_body_temp_path $dir/body;
    proxy_temp_path $dir/proxy;
    fastcgi_temp_path $dir/fastcgi;
    uwsgi_temp_path $dir/uwsgi;
    scgi_temp_path $dir/scgi;
    server { listen 127.0.0.1:$port; root $root; }
}
CONF
}

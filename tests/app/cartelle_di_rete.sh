#!/usr/bin/env bash
# Real shared folders for the tests, as root, all of them inside one folder of the test's own:
#
#   cartelle_di_rete.sh glusterfs DIR   a GlusterFS server (glusterd and its brick) inside a network namespace of its
#                                       own, reached through a veth pair on a private /30; one volume with default
#                                       settings, mounted through FUSE on DIR/a, DIR/b and DIR/c (three workstations)
#   cartelle_di_rete.sh sshfs DIR       DIR/dati mounted twice through sshfs, on DIR/s1 and DIR/s2, each mount
#                                       talking to its own sftp-server over a pipe (no ssh server, no network)
#   cartelle_di_rete.sh monta DIR M     mounts the GlusterFS volume (once more) on DIR/M, made when missing
#   cartelle_di_rete.sh smonta DIR M    unmounts DIR/M
#   cartelle_di_rete.sh taglia DIR      cuts the server off: its connections are reset (so that the clients know at
#                                       once) and the link goes down (so that they cannot come back)
#   cartelle_di_rete.sh ricollega DIR   brings the link up again; the clients reconnect by themselves
#   cartelle_di_rete.sh ferma DIR       unmounts, stops the processes started here and removes DIR and the namespace
#
# The server listens only on the namespace's address and nothing else is contacted. glusterd runs in a mount
# namespace of its own in which its fixed folders (/var/lib/glusterd, /run/gluster, /var/log/glusterfs) are
# folders inside DIR, so the machine's own are left as they were. Only processes whose command line names DIR are
# ever stopped. With ORNELTA_GLUSTERFS_IMPOSTAZIONI=1 the volume turns off performance.stat-prefetch and the mounts
# use attribute-timeout=0,entry-timeout=0 (the settings with which every program sees a change at once).
set -euo pipefail

azione=${1:?azione}
dir=${2:?cartella}
dir=$(realpath -m "$dir")

fallisci() {
    echo "cartelle_di_rete.sh: $*" >&2
    exit 1
}

# A private /30 and short names derived from the folder, so that two runs on one machine do not meet.
numero=$(( $(printf '%s' "$dir" | cksum | cut -d' ' -f1) % 250 + 1 ))
ns="orngl$numero"
veth_host="orngl${numero}h"
veth_ns="orngl${numero}s"
ip_host="10.218.$numero.1"
ip_server="10.218.$numero.2"

# The processes started here: those whose command line names the folder.
processi() {
    local pid
    for pid in $(pgrep -f -- "$dir/" || true); do
        [ "$pid" != "$$" ] && [ "$pid" != "$BASHPID" ] && echo "$pid"
    done
}

ferma() {
    local m pid
    # Every mount inside the folder, the deepest first.
    for m in $(awk -v d="$dir/" 'index($2, d) == 1 { print $2 }' /proc/self/mounts | sort -r); do
        umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
    done
    for pid in $(processi); do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for _ in $(seq 50); do
        [ -z "$(processi)" ] && break
        sleep 0.1
    done
    for pid in $(processi); do
        kill -KILL "$pid" 2>/dev/null || true
    done
    if ip netns list | grep -qw "$ns"; then
        ip netns delete "$ns" || true
    fi
    ip link delete "$veth_host" 2>/dev/null || true
    rm -rf "$dir"
}

attendi_montaggio() {
    local m=$1
    for _ in $(seq 200); do
        mountpoint -q "$m" && return 0
        sleep 0.05
    done
    fallisci "$m non risulta montata"
}

avvia_glusterfs() {
    [ "$(id -u)" -eq 0 ] || fallisci "serve root"
    [ -c /dev/fuse ] || fallisci "manca /dev/fuse"
    command -v glusterd >/dev/null || fallisci "manca glusterd (pacchetto glusterfs-server)"
    command -v glusterfs >/dev/null || fallisci "manca glusterfs (pacchetto glusterfs-client)"
    ferma
    mkdir -p "$dir"/glusterd/{lavoro,esecuzione,registro,var} "$dir"/brick "$dir"/a "$dir"/b "$dir"/c

    ip netns add "$ns" || fallisci "ip netns add non riesce"
    ip link add "$veth_host" type veth peer name "$veth_ns" netns "$ns"
    ip addr add "$ip_host/30" dev "$veth_host"
    ip link set "$veth_host" up
    ip -n "$ns" addr add "$ip_server/30" dev "$veth_ns"
    ip -n "$ns" link set "$veth_ns" up
    ip -n "$ns" link set lo up

    cat >"$dir/glusterd/glusterd.vol" <<EOF
volume management
    type mgmt/glusterd
    option working-directory $dir/glusterd/lavoro
    option run-directory $dir/glusterd/esecuzione
    option logging-directory $dir/glusterd/registro
    option glusterd-sockfile $dir/glusterd/esecuzione/glusterd.socket
    option transport-type socket
    option transport.socket.bind-address $ip_server
    option transport.socket.listen-port 24007
    option ping-timeout 0
    option event-threads 1
end-volume
EOF
    # glusterd and its brick write a few things into fixed folders whatever their options say: in their own mount
    # namespace those are folders of the test.
    mkdir -p "$dir"/glusterd/var/{lib,run,log}
    # At its start glusterd configures geo-replication, which this volume does not use, through a dozen runs of the
    # gsyncd helper that take seconds each: there it finds a helper that only tells its name.
    local gsyncd
    gsyncd="$(glusterd --print-libexecdir)/gsyncd"
    printf '#!/bin/sh\necho gsyncd.py 0\n' >"$dir/glusterd/gsyncd"
    chmod +x "$dir/glusterd/gsyncd"
    ip netns exec "$ns" unshare --mount --propagation private sh -c "
        mount --bind '$dir/glusterd/gsyncd' '$gsyncd' &&
        mount --bind '$dir/glusterd/var/lib' /var/lib/glusterd &&
        mkdir -p /run/gluster && mount --bind '$dir/glusterd/var/run' /run/gluster &&
        mount --bind '$dir/glusterd/var/log' /var/log/glusterfs &&
        exec glusterd -f '$dir/glusterd/glusterd.vol' -p '$dir/glusterd/esecuzione/glusterd.pid' \
            -l '$dir/glusterd/registro/glusterd.log'" || fallisci "glusterd non parte"
    local pid=""
    for _ in $(seq 100); do
        pid=$(cat "$dir/glusterd/esecuzione/glusterd.pid" 2>/dev/null || true)
        [ -n "$pid" ] && [ -S "$dir/glusterd/esecuzione/glusterd.socket" ] && break
        sleep 0.1
    done
    [ -n "$pid" ] || fallisci "glusterd non ha scritto il suo pid"
    gluster() {
        nsenter -t "$pid" -m -n gluster --mode=script --glusterd-sock="$dir/glusterd/esecuzione/glusterd.socket" \
            --log-file="$dir/glusterd/registro/cli.log" "$@"
    }
    local pronto=""
    for _ in $(seq 100); do
        if gluster volume list >/dev/null 2>&1; then pronto=1; break; fi
        sleep 0.1
    done
    [ -n "$pronto" ] || fallisci "glusterd non risponde"
    # A brick in a plain folder of the root file system needs "force"; every setting stays at its default.
    gluster volume create ornelta "$ip_server:$dir/brick/b" force >/dev/null
    if [ "${ORNELTA_GLUSTERFS_IMPOSTAZIONI:-0}" = 1 ]; then
        gluster volume set ornelta performance.stat-prefetch off >/dev/null
    fi
    gluster volume start ornelta >/dev/null
    local m
    for m in a b c; do
        monta_glusterfs "$m"
    done
    for m in a b c; do
        attendi_montaggio "$dir/$m"
    done
    attendi_volume a
}

monta_glusterfs() {
    local m=$1
    local opzioni=()
    if [ "${ORNELTA_GLUSTERFS_IMPOSTAZIONI:-0}" = 1 ]; then
        opzioni=(--attribute-timeout=0 --entry-timeout=0)
    fi
    mkdir -p "$dir/$m"
    glusterfs "${opzioni[@]}" --volfile-server="$ip_server" --volfile-id=ornelta \
        --log-file="$dir/glusterd/registro/client-$m.log" --pid-file="$dir/glusterd/esecuzione/client-$m.pid" \
        "$dir/$m" || fallisci "il montaggio $m non riesce"
}

# The volume answers on a mount only once its brick is connected.
attendi_volume() {
    local m=$1
    for _ in $(seq 100); do
        touch "$dir/$m/.pronto" 2>/dev/null && rm -f "$dir/$m/.pronto" && return 0
        sleep 0.1
    done
    fallisci "il volume non risponde su $m"
}

avvia_sshfs() {
    [ "$(id -u)" -eq 0 ] || fallisci "serve root"
    [ -c /dev/fuse ] || fallisci "manca /dev/fuse"
    command -v sshfs >/dev/null || fallisci "manca sshfs"
    [ -x /usr/lib/openssh/sftp-server ] || fallisci "manca /usr/lib/openssh/sftp-server (pacchetto openssh-sftp-server)"
    ferma
    mkdir -p "$dir"/dati "$dir"/s1 "$dir"/s2
    # sshfs starts "ssh ... -s sftp" and speaks SFTP over its pipes: here that command is the sftp server itself.
    printf '#!/bin/sh\nexec /usr/lib/openssh/sftp-server\n' >"$dir/sftp-server.sh"
    chmod +x "$dir/sftp-server.sh"
    local m
    for m in s1 s2; do
        sshfs -o ssh_command="$dir/sftp-server.sh" "locale:$dir/dati" "$dir/$m" || fallisci "sshfs $m non riesce"
        attendi_montaggio "$dir/$m"
    done
}

case "$azione" in
glusterfs) avvia_glusterfs ;;
sshfs) avvia_sshfs ;;
monta)
    monta_glusterfs "${3:?montaggio}"
    attendi_montaggio "$dir/$3"
    attendi_volume "$3"
    ;;
smonta)
    umount "$dir/${3:?montaggio}"
    # The client goes with its mount, and frees its pid file for the next one.
    cliente=$(cat "$dir/glusterd/esecuzione/client-$3.pid" 2>/dev/null || true)
    for _ in $(seq 100); do
        [ -z "$cliente" ] || ! kill -0 "$cliente" 2>/dev/null && break
        sleep 0.05
    done
    rm -f "$dir/glusterd/esecuzione/client-$3.pid"
    ;;
taglia)
    # A reset reaches the clients only while the link is up; without it they would wait for their ping time-out.
    ip netns exec "$ns" ss -K dst "$ip_host" >/dev/null 2>&1 || true
    sleep 0.3
    ip link set "$veth_host" down
    ;;
ricollega) ip link set "$veth_host" up ;;
ferma) ferma ;;
*) fallisci "azione sconosciuta: $azione" ;;
esac

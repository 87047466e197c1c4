"""What the benchmark scripts share: building one of our benchmark programs, its Google Benchmark
medians, callgrind's count of the instructions of one function of a program's run, a free loopback
port, the processor time of one process run to its end, LibreOffice's command line, the fake
storage servers' start with their files, and the word-processing documents the layout benchmarks
generate."""
import json, os, random, shutil, socket, subprocess, sys

# Common words of several lengths, so that generated lines break at many places.
LAYOUT_WORDS = ("layout text column margin paragraph frame letter figure window border reader writer morning "
                "evening garden river station kitchen summer winter harbour meadow lantern quietly slowly "
                "carefully brightly almost always never often together between").split()


def write_text_docx(path, paragraphs, seed):
    """A .docx (python-docx) of paragraphs of 2 to 5 runs of LAYOUT_WORDS in Times New Roman 11, some
    runs bold or italic, under a heading every 40 paragraphs; the same document for the same seed."""
    import docx
    from docx.shared import Pt
    rng = random.Random(seed)
    document = docx.Document()
    for k in range(paragraphs):
        if k % 40 == 0:
            document.add_heading("Part %d" % (k // 40 + 1), level=1)
        p = document.add_paragraph()
        for _ in range(rng.randint(2, 5)):
            run = p.add_run(" ".join(rng.choice(LAYOUT_WORDS) for _ in range(rng.randint(4, 14))) + " ")
            run.font.name, run.font.size = "Times New Roman", Pt(11)
            run.bold, run.italic = rng.random() < 0.15, rng.random() < 0.15
    document.save(path)


def headless_soffice(work, profile='profile', program='soffice'):
    """LibreOffice without a window and with a user profile of its own under work, so that a run
    neither waits on nor changes the user's office."""
    return [program, '--headless', '--norestore', '-env:UserInstallation=file://' + os.path.join(work, profile)]


def free_port():
    """A loopback TCP port no one listens on now."""
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def measured(command, env=None):
    """Processor seconds (user + system, its children included) and peak resident KiB of one
    process run to its end; exits on a failure."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit('failed: %s' % ' '.join(command))
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def processor_list(text):
    """The processors of a taskset-style list ("12-14", "0,2,4-6") as a set."""
    cpus = set()
    for part in text.split(','):
        first, _, last = part.strip().partition('-')
        if not first.isdigit() or (last and not last.isdigit()):
            raise ValueError('not a processor list: %r' % text)
        cpus.update(range(int(first), int(last or first) + 1))
    return cpus


def processor_text(cpus):
    """A set of processors as the shortest taskset-style list ("12-14")."""
    ordered, spans = sorted(cpus), []
    for cpu in ordered:
        if spans and spans[-1][1] == cpu - 1:
            spans[-1][1] = cpu
        else:
            spans.append([cpu, cpu])
    return ','.join('%d' % a if a == b else '%d-%d' % (a, b) for a, b in spans)


# bench/peers.py --cpus runs its measured commands on processors kept for them and names, in
# TSR_BUILD_CPUS, the processors it was given before: a build it starts runs there, not beside the
# figures.
def build_run(command, **keywords):
    cpus = os.environ.get('TSR_BUILD_CPUS')
    if cpus:
        keywords['preexec_fn'] = lambda: os.sched_setaffinity(0, processor_list(cpus))
    return subprocess.run(command, **keywords)


def prebuilt(path):
    """path when TSR_BENCH_PREBUILT is set and it exists: the program as it was built, for runs that
    go on while the tree changes (bench/peers.py's rows run side by side); None otherwise."""
    if not os.environ.get('TSR_BENCH_PREBUILT'):
        return None
    if not os.path.exists(path):
        sys.exit('TSR_BENCH_PREBUILT: %s is not built' % path)
    return path


def build_release_bench(root, target):
    """Configures the Release tree build/release with the benchmarks and builds one of them
    (TSR_JOBS compile jobs, 2 by default); answers the program's path."""
    build = os.path.join(root, 'build', 'release')
    if prebuilt(os.path.join(build, 'bench', target)):
        return os.path.join(build, 'bench', target)
    build_run(['cmake', '-S', root, '-B', build, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
               '-DTSR_BUILD_BENCH=ON'], check=True, stdout=subprocess.DEVNULL)
    jobs = ['-j', os.environ.get('TSR_JOBS', '2')]
    build_run(['cmake', '--build', build, '--target', target] + jobs, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, 'bench', target)


def percentile(values, fraction):
    """The value a fraction of the way up the sorted values (the nearest one, no interpolation)."""
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(fraction * (len(ordered) - 1))))]


def build_release_tessary(root):
    """Configures the Release tree build/release and builds the program (TSR_JOBS compile jobs, 2
    by default); answers its path."""
    build = os.path.join(root, 'build', 'release')
    if prebuilt(os.path.join(build, 'cli', 'tessary')):
        return os.path.join(build, 'cli', 'tessary')
    build_run(['cmake', '-S', root, '-B', build, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release'], check=True,
              stdout=subprocess.DEVNULL)
    build_run(['cmake', '--build', build, '--target', 'tessary', '-j', os.environ.get('TSR_JOBS', '2')],
              check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, 'cli', 'tessary')


def benchmark_medians(command, env, folder):
    """Runs command (a Google Benchmark program and its flags) with --benchmark_repetitions=5;
    answers the median processor time of each benchmark, in seconds, by its run name."""
    report = os.path.join(folder, 'report.json')
    subprocess.run(command + ['--benchmark_repetitions=5', '--benchmark_out=' + report,
                              '--benchmark_out_format=json'], check=True, env=env, stdout=subprocess.DEVNULL)
    with open(report) as f:
        runs = json.load(f)['benchmarks']
    seconds = {}
    for run in runs:
        if run.get('aggregate_name') == 'median':
            seconds[run['run_name']] = run['cpu_time'] / 1000.0  # milliseconds
    return seconds


def benchmark_cpu_seconds(bench, name, env):
    """Runs the one benchmark of program bench whose name is name (a full match) for at least a
    second, with env added to the environment; answers its processor time per iteration, in
    seconds, or ends the script with the program's error."""
    output = subprocess.run([bench, '--benchmark_filter=%s$' % name, '--benchmark_format=json',
                             '--benchmark_min_time=1'], check=True, capture_output=True, text=True,
                            env=dict(os.environ, **env)).stdout
    run = json.loads(output)['benchmarks'][0]
    if run.get('error_occurred'):
        sys.exit('the benchmark failed: %s' % run.get('error_message'))
    scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[run['time_unit']]
    return run['cpu_time'] * scale


def callgrind_growth(command, homes):
    """The instruction totals of command under callgrind in each application home of homes (a
    list of folders given as TESSARY_HOME), in order."""
    counts = []
    for index, home in enumerate(homes):
        out = os.path.join(os.path.dirname(home), 'callgrind.%d' % index)
        subprocess.run(['valgrind', '--tool=callgrind', '--callgrind-out-file=' + out] + command, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=dict(os.environ, TESSARY_HOME=home))
        counts.append(callgrind_total(out))
    return counts


def callgrind_total(out):
    """The instruction total of the callgrind output file out."""
    with open(out) as f:
        for line in f:
            if line.startswith('totals:') or line.startswith('summary:'):
                return int(line.split()[1])
    sys.exit('callgrind wrote no totals in ' + out)


def callgrind_instructions(command, function, folder):
    """The instructions callgrind counts inside function (and what it calls) during command."""
    out = os.path.join(folder, 'callgrind.out')
    subprocess.run(['valgrind', '--tool=callgrind', '--collect-atstart=no', '--toggle-collect=*%s*' % function,
                    '--callgrind-out-file=' + out] + command, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return callgrind_total(out)


def print_growth(bench, paths, function, folder, what, larger, once='--once'):
    """Prints the instructions of one run of bench with the flag once on each of the two inputs in
    paths and their ratio (goal at most 2.1); what names one run, larger the second input against
    the first."""
    if not shutil.which('valgrind'):
        print('valgrind is not installed: no instruction counts')
        return
    counts = [callgrind_instructions([bench, once, path], function, folder) for path in paths]
    print('instructions of %s: %d and %d million; %s: %.3f (goal <= 2.1)' %
          (what, counts[0] // 1000000, counts[1] // 1000000, larger, counts[1] / counts[0]))


def children_cpu_seconds():
    """User and system time of the children waited for so far."""
    import resource
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def start_loopback_server(root, script, tree, work, arguments):
    """A fake storage server of tests/fixtures/cloud (script below it) over HTTPS on loopback,
    serving tree, with a certificate made in work for localhost and api.localhost, known to take
    the given arguments (with "api.localhost:{port}" as its API host); answers the process, the
    certificate's path and the API host with the port."""
    cert, key = os.path.join(work, 'cert.pem'), os.path.join(work, 'key.pem')
    subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=localhost',
                    '-addext', 'subjectAltName=DNS:localhost,DNS:api.localhost', '-keyout', key, '-out', cert],
                   check=True, capture_output=True)
    server = subprocess.Popen([sys.executable, os.path.join(root, 'tests/fixtures/cloud', script), '--lifetime', '600',
                               '--root', tree, '--log', os.devnull, '--cert', cert, '--key', key,
                               '--api-host', 'api.localhost:{port}'] + arguments, stdout=subprocess.PIPE, text=True)
    port = int(server.stdout.readline().split()[0])
    return server, cert, 'api.localhost:%d' % port


def write_megabyte_files(folder, count):
    """count files of 1 MB of the same random bytes in folder, named file000.bin on."""
    os.makedirs(folder)
    block = os.urandom(1 << 20)
    for i in range(count):
        with open(os.path.join(folder, 'file%03d.bin' % i), 'wb') as f:
            f.write(block)


def office_type_characters(desktop, path, paragraph, right, characters, keys):
    """Through a LibreOffice desktop (libreoffice_uno.office_desktop, whose folder is on the path):
    loads the document at path hidden, puts a text cursor right characters into paragraph
    (counted from 0), inserts characters one at a time there cycling through keys (none for 0),
    and closes the document."""
    import uno
    from libreoffice_uno import property_value
    document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                            (property_value("Hidden", True),))
    text = document.Text
    cursor = text.createTextCursor()
    cursor.gotoStart(False)
    for _ in range(paragraph):
        cursor.gotoNextParagraph(False)
    cursor.goRight(right, False)
    for k in range(characters):
        text.insertString(cursor, keys[k % len(keys)], False)
    document.close(True)


def start_lighttpd_webdav(work, share, port, extra=''):
    """lighttpd -D with mod_webdav serving share read-write on 127.0.0.1:port, its configuration
    (with extra lines appended), log and upload folder in work; answers the process."""
    config = os.path.join(work, 'lighttpd.conf')
    uploads = os.path.join(work, 'lighttpd-uploads')
    os.makedirs(uploads, exist_ok=True)
    with open(config, 'w') as f:
        f.write('server.document-root = "%s"\nserver.bind = "127.0.0.1"\nserver.port = %d\n'
                'server.errorlog = "%s"\nserver.modules += ("mod_webdav")\nwebdav.activate = "enable"\n'
                'webdav.is-readonly = "disable"\nserver.upload-dirs = ("%s")\n%s' %
                (share, port, os.path.join(work, 'lighttpd.log'), uploads, extra))
    return subprocess.Popen(['lighttpd', '-D', '-f', config], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

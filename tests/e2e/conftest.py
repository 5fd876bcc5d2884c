import pytest

from harness import MariaDB, Service


@pytest.fixture(scope="session")
def mariadb():
    server = MariaDB.start()
    yield server
    server.stop()


@pytest.fixture(scope="module")
def database(mariadb):
    """An empty database with every table, for one test module."""
    db = mariadb.create_database()
    yield db
    db.drop()


@pytest.fixture(scope="module")
def demo_database(mariadb):
    """A database holding the demo college, for one test module."""
    db = mariadb.create_database(demo=True)
    yield db
    db.drop()


@pytest.fixture(scope="module")
def service(database):
    """The service on the module's empty database."""
    svc = Service(dsn=database.dsn)
    yield svc
    svc.stop()


@pytest.fixture
def start_service():
    """Starts services with custom settings; stops them after the test."""
    started = []

    def start(**kwargs):
        svc = Service(**kwargs)
        started.append(svc)
        return svc

    yield start
    for svc in started:
        svc.stop()

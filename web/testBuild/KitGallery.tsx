/**
 * Every widget of the two kits on one page, for looking at them side by side
 * and for the browser test's screenshot. Reached at "/kit-gallery".
 */
import { ApolloClient, ApolloLink, ApolloProvider, InMemoryCache, Observable } from '@apollo/client';
import {
  mdiAccountPlusOutline,
  mdiBellOutline,
  mdiCogOutline,
  mdiDeleteOutline,
  mdiEmailOutline,
  mdiLockOutline,
  mdiPencilOutline,
  mdiPhoneOutline,
} from '@mdi/js';
import { useState, type ReactNode } from 'react';
import { Provider } from 'react-redux';
import { store } from '@/core/app/store/store';
import { useAppDispatch } from '@/core/app/store/hooks';
import { notify, setNotification, type NotificationResult } from '@/core/ui/notices/notificationSlice';
import { resetStatus, setStatus } from '@/core/ui/notices/statusSlice';
import {
  KitBadge,
  KitButton,
  KitField,
  KitInput,
  KitModal,
  KitPage,
  KitRow,
  KitSelect,
  KitTable,
  KitTabs,
  KitTextArea,
  KitToolbar,
  PersonPicker,
  type PickedPerson,
} from '@/core/ui/compact/kit';
import { confirmDelete, formatDate, humanizeEnum, useNotify } from '@/core/ui/compact/kitHelpers';
import { Button } from '../core/ui/kit/Button';
import { Card } from '../core/ui/kit/Card';
import { CardCarousel } from '../core/ui/kit/CardCarousel';
import { Info } from '../core/ui/kit/Info';
import { Input } from '../core/ui/kit/Input';
import { Menu } from '../core/ui/kit/Menu';
import { Message } from '../core/ui/kit/Message';
import { PercentageCircle } from '../core/ui/kit/PercentageCircle';
import { Portals } from '../core/ui/kit/Portals';
import { Prompt } from '../core/ui/kit/Prompt';
import { Radio } from '../core/ui/kit/Radio';
import { Spinner } from '../core/ui/kit/Spinner';
import { TextPrompt } from '../core/ui/kit/TextPrompt';
import { sentenceCase, titleCase } from '@/core/format/textCase';
import styles from './KitGallery.module.css';

const PEOPLE: PickedPerson[] = [
  { id: 'p1', kind: 'STUDENT', name: 'Adaeze Okafor', detail: 'JSS2 Gold' },
  { id: 'p2', kind: 'STUDENT', name: 'Adamu Bello', detail: 'SS1 Blue' },
  { id: 'p3', kind: 'STAFF', name: 'Adebayo Lawal', detail: 'Bursar' },
];

/** Answers the person search from a few sample people, so the gallery needs no server. */
const sampleClient = new ApolloClient({
  cache: new InMemoryCache(),
  link: new ApolloLink(
    (operation) =>
      new Observable((observer) => {
        const search = String(operation.variables.search ?? '').toLowerCase();
        const found = PEOPLE.filter((p) => p.name.toLowerCase().includes(search)).map((p) => ({
          __typename: 'SchoolPerson',
          ...p,
        }));
        const timer = setTimeout(() => {
          observer.next({ data: { schoolPeople: found } });
          observer.complete();
        }, 150);
        return () => clearTimeout(timer);
      }),
  ),
});

const FEES = [
  { id: 'f1', name: 'Tuition', term: 'FIRST_TERM', amount: 85000, status: 'PAID', due: '2025-09-15' },
  { id: 'f2', name: 'Exam', term: 'FIRST_TERM', amount: 12500, status: 'PART_PAID', due: '2025-10-01' },
  { id: 'f3', name: 'PTA levy', term: 'FIRST_TERM', amount: 5000, status: 'OVERDUE', due: '2025-09-01' },
];
const TONE = { PAID: 'ok', PART_PAID: 'warn', OVERDUE: 'bad' } as const;

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className={styles.section} aria-labelledby={`gallery-${title}`}>
      <h2 id={`gallery-${title}`} className={styles.sectionTitle}>
        {title}
      </h2>
      {children}
    </section>
  );
}

function WidgetKit() {
  const dispatch = useAppDispatch();
  const [name, setName] = useState<string | number>('');
  const [nameTouched, setNameTouched] = useState(false);
  const [email, setEmail] = useState<string | number>('head@school');
  const [password, setPassword] = useState<string | number>('');
  const [amount, setAmount] = useState<string | number>(0);
  const [phone, setPhone] = useState<string | number>('');
  const [parentAccess, setParentAccess] = useState(true);
  const [privacy, setPrivacy] = useState(false);
  const [prompt, setPrompt] = useState(false);
  const [textPrompt, setTextPrompt] = useState(false);
  const [slide, setSlide] = useState(1);
  const [statusShown, setStatusShown] = useState(false);
  const toast = (result: NotificationResult, message: string, header?: string) =>
    dispatch(setNotification(notify(result, message, header)));

  return (
    <>
      <Section title="Buttons and cards">
        <div className={styles.row}>
          <Button onClick={() => toast('success', 'Saved')}>Save changes</Button>
          <Button disabled>Disabled</Button>
          <Menu path={mdiPencilOutline} text="Edit" />
          <Menu path={mdiDeleteOutline} text="Delete" />
          <Menu path={mdiBellOutline} path2={mdiCogOutline} text="Notification settings" />
          <Menu path={mdiAccountPlusOutline} text="Add student" useLargeSvg />
        </div>
        <Card className={styles.sampleCard}>
          <strong>
            {titleCase('jss1', true)} · {titleCase('mrs  ADA okeke')}
          </strong>
          <p className={styles.muted}>{sentenceCase('GOOD WORK. KEEP IT UP')}</p>
        </Card>
      </Section>

      <Section title="Fields">
        <div className={styles.grid}>
          <Input
            value={name}
            setValue={setName}
            IsTouched={nameTouched}
            setIsTouched={setNameTouched}
            len={20}
            path={mdiPencilOutline}
            placeholderIfValid="Class name (3–20 characters)"
            placeholderIfInvalid="Enter a valid class name"
          />
          <Input
            value={email}
            setValue={setEmail}
            type="email"
            IsTouched
            path={mdiEmailOutline}
            placeholderIfValid="Email"
            placeholderIfInvalid="Enter a valid email"
          />
          <Input
            value={password}
            setValue={setPassword}
            type="password"
            min={8}
            IsTouched
            path={mdiLockOutline}
            placeholderIfValid="Password"
            placeholderIfInvalid="Password must be at least 8 characters"
          />
          <Input
            value={amount}
            setValue={setAmount}
            type="number"
            min={0}
            IsTouched
            placeholderIfValid="Amount"
            placeholderIfInvalid="Enter an amount"
          />
          <Input
            value={phone}
            setValue={setPhone}
            type="telephone"
            path={mdiPhoneOutline}
            placeholderIfValid="Phone number"
            placeholderIfInvalid="Enter a valid phone number"
          />
          <Input
            value=""
            setValue={() => {}}
            type="date"
            placeholderIfValid="Date"
            placeholderIfInvalid="Pick a date"
          />
        </div>
        <div className={styles.row}>
          <Radio
            value={parentAccess}
            setValue={setParentAccess}
            on="Allowed"
            off="Not allowed"
            desc="Allow parent access"
          />
          <Radio value={privacy} setValue={setPrivacy} on="Shown" off="Hidden" desc="Show school details" />
        </div>
      </Section>

      <Section title="Progress and information">
        <div className={styles.row}>
          <Spinner message="Loading students…" />
          <Spinner message="Importing" progress={64} />
          <PercentageCircle val={18} maxValue={25} />
        </div>
        <Info text="Changes made offline are kept on this computer and sent when you are back online." />
      </Section>

      <Section title="Slides">
        <CardCarousel
          slideCount={4}
          activeIndex={slide}
          canGoPrev={slide > 0}
          canGoNext={slide < 3}
          onPrev={() => setSlide((s) => s - 1)}
          onNext={() => setSlide((s) => s + 1)}
          onDotClick={setSlide}
          dotState={(i) => (i === slide ? 'current' : i < slide ? 'done' : i === 3 ? 'locked' : 'default')}
          dotEnabled={(i) => i !== 3}
          ariaLabel="Set-up steps"
        >
          <strong>Step {slide + 1}</strong>
          <p className={styles.muted}>Each step of a wizard sits on its own card.</p>
        </CardCarousel>
      </Section>

      <Section title="Notices">
        <div className={styles.row}>
          {(['success', 'error', 'warning', 'info'] as const).map((result) => (
            <Button key={result} className={styles.plain} onClick={() => toast(result, `${titleCase(result)} notice`)}>
              {titleCase(result)} toast
            </Button>
          ))}
          <Button
            className={styles.plain}
            onClick={() => {
              toast('loading', 'Saving…');
              setTimeout(() => toast('success', 'Saved'), 1200);
            }}
          >
            Busy overlay
          </Button>
          <Button
            className={styles.plain}
            onClick={() => toast('alert', 'Your session has expired. Please log in again.', 'Session Expired')}
          >
            Alert
          </Button>
          <Button
            className={styles.plain}
            onClick={() => {
              dispatch(statusShown ? resetStatus() : setStatus({ result: 'loading', message: 'Syncing students…' }));
              setStatusShown(!statusShown);
            }}
          >
            {statusShown ? 'Hide status' : 'Show status'}
          </Button>
          <Button className={styles.plain} onClick={() => setPrompt(true)}>
            Prompt
          </Button>
          <Button className={styles.plain} onClick={() => setTextPrompt(true)}>
            Text prompt
          </Button>
        </div>
        <Message>Syncing students…</Message>
        <Prompt
          header="Unsynced changes"
          text="Some changes have not reached the server yet."
          show={prompt}
          setShow={setPrompt}
          onClick={() => setPrompt(false)}
        />
        <TextPrompt
          header="Rename class"
          show={textPrompt}
          setShow={setTextPrompt}
          defaultValue="JSS1 Gold"
          placeholder="Class name"
          onSubmit={(value) => {
            setTextPrompt(false);
            toast('success', `Renamed to ${value}`);
          }}
        />
      </Section>
    </>
  );
}

function CompactKit() {
  const [tab, setTab] = useState<'fees' | 'loading' | 'empty' | 'error'>('fees');
  const [modal, setModal] = useState(false);
  const [person, setPerson] = useState<PickedPerson | undefined>();
  const notifyUser = useNotify();
  const states = {
    fees: {},
    loading: { loading: true },
    empty: {},
    error: { error: { message: 'Could not reach the school server.' } },
  };
  return (
    <KitPage
      title="Fees"
      hint="The compact kit, as the newer screens use it."
      actions={
        <>
          <KitButton kind="ghost">Export</KitButton>
          <KitButton onClick={() => setModal(true)}>New fee</KitButton>
        </>
      }
    >
      <KitTabs
        tabs={[
          ['fees', 'Fees'],
          ['loading', 'Loading'],
          ['empty', 'Empty'],
          ['error', 'Error'],
        ]}
        value={tab}
        onChange={setTab}
      />
      <KitToolbar>
        <KitInput placeholder="Search fees" aria-label="Search fees" />
        <KitSelect options={['FIRST_TERM', 'SECOND_TERM', 'THIRD_TERM']} placeholder="All terms" aria-label="Term" />
        <KitBadge>3 fees</KitBadge>
        <KitBadge tone="ok">Paid</KitBadge>
        <KitBadge tone="warn">Part paid</KitBadge>
        <KitBadge tone="bad">Overdue</KitBadge>
        <KitButton
          kind="danger"
          onClick={async () => {
            if (await confirmDelete('Delete the PTA levy for every student?')) notifyUser('success', 'Fee deleted');
          }}
        >
          Delete
        </KitButton>
      </KitToolbar>
      <KitTable
        columns={[
          { head: 'Fee', cell: (row) => row.name },
          { head: 'Term', cell: (row) => humanizeEnum(row.term) },
          { head: 'Amount', cell: (row) => row.amount.toLocaleString('en-GB'), width: 120 },
          { head: 'Due', cell: (row) => formatDate(row.due) },
          {
            head: 'Status',
            cell: (row) => <KitBadge tone={TONE[row.status as keyof typeof TONE]}>{humanizeEnum(row.status)}</KitBadge>,
          },
        ]}
        rows={tab === 'fees' ? FEES : []}
        state={states[tab]}
        empty="No fees set for this term."
      />
      <KitRow>
        <KitField label="Student" hint="Type two letters, e.g. “ad”.">
          <PersonPicker value={person} onChange={setPerson} />
        </KitField>
        <KitField label="Note">
          <KitTextArea placeholder="Anything the bursar should know" />
        </KitField>
      </KitRow>
      {modal && (
        <KitModal title="New fee" onClose={() => setModal(false)} onSave={() => setModal(false)} saveLabel="Create">
          <KitField label="Name">
            <KitInput placeholder="e.g. Tuition" />
          </KitField>
          <KitField label="Term">
            <KitSelect options={['FIRST_TERM', 'SECOND_TERM', 'THIRD_TERM']} />
          </KitField>
        </KitModal>
      )}
    </KitPage>
  );
}

export function KitGallery() {
  return (
    <Provider store={store}>
      <ApolloProvider client={sampleClient}>
        <main className={styles.gallery} data-gallery="ready">
          <h1 className={styles.title}>QEN Admin — widget gallery</h1>
          <div className={styles.columns}>
            <div className={styles.column}>
              <WidgetKit />
            </div>
            <div className={`${styles.column} ${styles.compact}`}>
              <CompactKit />
            </div>
          </div>
        </main>
        <Portals />
      </ApolloProvider>
    </Provider>
  );
}

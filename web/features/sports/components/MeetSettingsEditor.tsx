import { useApolloClient } from '@apollo/client';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { SPORTS_MEET_DESCRIPTION_MAX, SPORTS_MEET_NAME_MAX, SPORTS_MEET_VENUE_MAX } from '@qen/contract';
import { describeServerError } from '@/core/data/errors';
import { KitButton, KitField, KitInput, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import { Prompt } from '@/core/ui/kit/Prompt';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import { DELETE_SPORTS_MEET, UPDATE_SPORTS_MEET } from '../api/meetChanges';
import type { SportsMeet } from '../api/sportsTypes';
import { useSportsMeet } from '../hooks/useSportsMeet';
import {
  canAddPlace,
  canRemovePlace,
  datesProblem,
  digitsOnly,
  settingsInput,
  settingsOf,
  withLastPlaceRemoved,
  withPlaceAdded,
  type SportsMeetSettings,
} from '../utils/meetSettings';
import { MEET_STATUSES, ordinal } from '../utils/sportsFormat';
import { uploadMeetCover } from '../utils/uploadMeetCover';
import { SportsCard } from './SportsCard';
import { SOMETHING_WENT_WRONG } from './SportsMeetProvider';
import styles from './Sports.module.css';

export const MEET_SAVED = 'Meet saved.';
export const MEET_DELETED = 'Meet deleted.';
const STATUS_OPTIONS = Object.entries(MEET_STATUSES) as Array<[string, string]>;

/** The cover photo: the picture when set, with upload, replace and remove. */
function CoverField({ value, onChange }: { value: string; onChange: (link: string) => void }) {
  const { notify } = useSportsMeet();
  const input = useRef<HTMLInputElement>(null);
  const [uploading, setUploading] = useState(false);
  const upload = async (file: File | undefined) => {
    if (!file) return;
    setUploading(true);
    try {
      onChange(await uploadMeetCover(file));
    } catch (error) {
      notify('error', describeServerError(error, SOMETHING_WENT_WRONG));
    } finally {
      setUploading(false);
      if (input.current) input.current.value = '';
    }
  };
  return (
    <div>
      <span className={styles.muted}>Cover photo</span>
      {/* Named as the field it shows, which the people who set up a meet know it by. */}
      {/* eslint-disable-next-line jsx-a11y/img-redundant-alt */}
      {value && <img className={styles.cover} src={value} alt="Cover photo" />}
      <div className={styles.line}>
        <input
          ref={input}
          type="file"
          accept="image/*"
          hidden
          aria-label="Cover photo file"
          onChange={(e) => void upload(e.target.files?.[0])}
        />
        <KitButton kind="ghost" disabled={uploading} onClick={() => input.current?.click()}>
          {uploading ? 'Uploading…' : value ? 'Replace' : 'Upload'}
        </KitButton>
        {value && (
          <KitButton kind="ghost" disabled={uploading} onClick={() => onChange('')}>
            Remove
          </KitButton>
        )}
      </div>
    </div>
  );
}

function PointsCard({ table, onChange }: { table: string[]; onChange: (table: string[]) => void }) {
  return (
    <SportsCard
      title="Points for each place"
      hint="A finishing place beyond the last one here scores nothing. Changing these rescores results already entered."
    >
      <div className={styles.places}>
        {table.map((points, i) => (
          <KitField key={i} label={ordinal(i + 1)}>
            <KitInput
              inputMode="numeric"
              value={points}
              onChange={(e) => onChange(table.map((p, j) => (j === i ? digitsOnly(e.target.value) : p)))}
            />
          </KitField>
        ))}
      </div>
      <div className={styles.line}>
        <KitButton kind="ghost" disabled={!canAddPlace(table)} onClick={() => onChange(withPlaceAdded(table))}>
          Add a place
        </KitButton>
        <KitButton kind="ghost" disabled={!canRemovePlace(table)} onClick={() => onChange(withLastPlaceRemoved(table))}>
          Remove last place
        </KitButton>
      </div>
    </SportsCard>
  );
}

function DeleteMeet({ meet }: { meet: SportsMeet }) {
  const client = useApolloClient();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { notify, busy } = useSportsMeet();
  const [asking, setAsking] = useState(false);
  const remove = async () => {
    setAsking(false);
    try {
      const answer = await client.mutate({
        mutation: DELETE_SPORTS_MEET,
        variables: { id: meet.id },
        errorPolicy: 'all',
      });
      if (answer.errors?.length || !answer.data?.deleteSportsMeet) throw answer;
      notify('success', MEET_DELETED);
      // The list of meets lies above the meet's own address, whichever of its screens is open.
      navigate(pathname.slice(0, pathname.lastIndexOf(`/${meet.id}`)));
    } catch (error) {
      notify('error', describeServerError(error, SOMETHING_WENT_WRONG));
    }
  };
  return (
    <>
      <KitButton kind="danger" disabled={busy} onClick={() => setAsking(true)}>
        Delete meet
      </KitButton>
      <Prompt
        show={asking}
        setShow={setAsking}
        header="Delete this meet?"
        text="Its events, athletes and results go with it, its post leaves the Explore feed, and its points come off the House Cup."
        onClick={() => void remove()}
      />
    </>
  );
}

/** The admin's settings of the meet: details, visibility, points, programme; save, undo and delete. */
export function MeetSettingsEditor({ meet }: { meet: SportsMeet }) {
  const { busy, run, notify } = useSportsMeet();
  const server = useMemo(() => settingsOf(meet), [meet]);
  const serverText = JSON.stringify(server);
  const [form, setForm] = useState<SportsMeetSettings>(server);
  // A new answer from the server (a save, or another user's change) replaces the form.
  useEffect(() => setForm(JSON.parse(serverText) as SportsMeetSettings), [serverText]);
  const changed = JSON.stringify(form) !== serverText;
  const set = <K extends keyof SportsMeetSettings>(key: K, value: SportsMeetSettings[K]) =>
    setForm((f) => ({ ...f, [key]: value }));

  const save = async () => {
    const problem = datesProblem(form.startDate, form.endDate);
    if (problem) return notify('error', problem);
    await run(UPDATE_SPORTS_MEET, { id: meet.id, input: settingsInput(form) }, MEET_SAVED);
  };

  return (
    <>
      <SportsCard title="Details">
        <KitField label="Name">
          <KitInput value={form.name} maxLength={SPORTS_MEET_NAME_MAX} onChange={(e) => set('name', e.target.value)} />
        </KitField>
        <KitField label="Status">
          <KitSelect options={STATUS_OPTIONS} value={form.status} onChange={(e) => set('status', e.target.value)} />
        </KitField>
        <div className={styles.line}>
          <KitField label="Starts">
            <KitInput type="date" value={form.startDate} onChange={(e) => set('startDate', e.target.value)} />
          </KitField>
          <KitField label="Ends (optional)">
            <KitInput
              type="date"
              value={form.endDate}
              min={form.startDate || undefined}
              onChange={(e) => set('endDate', e.target.value)}
            />
          </KitField>
        </div>
        <KitField label="Venue">
          <KitInput
            value={form.venue}
            maxLength={SPORTS_MEET_VENUE_MAX}
            onChange={(e) => set('venue', e.target.value)}
          />
        </KitField>
        <KitField label="Short description">
          <KitTextArea
            value={form.description}
            maxLength={SPORTS_MEET_DESCRIPTION_MAX}
            placeholder="Shown on the meet's card in the apps and on your website."
            onChange={(e) => set('description', e.target.value)}
          />
        </KitField>
        <CoverField value={form.coverImage} onChange={(link) => set('coverImage', link)} />
      </SportsCard>
      <label className={styles.check}>
        <input type="checkbox" checked={form.isPublic} onChange={(e) => set('isPublic', e.target.checked)} />
        <span>Public: once published, other schools and visitors to your website can watch too.</span>
      </label>
      <label className={styles.check}>
        <input
          type="checkbox"
          checked={form.countsTowardHouseCup}
          onChange={(e) => set('countsTowardHouseCup', e.target.checked)}
        />
        <span>Add each house&apos;s points from this meet to the term&apos;s House Cup.</span>
      </label>
      <PointsCard table={form.pointsTable} onChange={(table) => set('pointsTable', table)} />
      <SportsCard
        title="Programme"
        hint="The order of events, welcome address, oaths, officials: whatever is in your printed booklet. Shown to everyone who can see the meet."
      >
        <RichTextEditor
          state={form.programme}
          onChange={(html) => set('programme', html)}
          placeholder="Write or paste the programme…"
        />
      </SportsCard>
      <div className={styles.line}>
        <KitButton disabled={busy || !changed} onClick={() => void save()}>
          {busy ? 'Saving…' : 'Save changes'}
        </KitButton>
        {changed && (
          <KitButton kind="ghost" onClick={() => setForm(server)}>
            Undo
          </KitButton>
        )}
        <DeleteMeet meet={meet} />
      </div>
    </>
  );
}

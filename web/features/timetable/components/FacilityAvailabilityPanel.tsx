import { useApolloClient } from '@apollo/client';
import { useEffect, useMemo, useState } from 'react';
import { DB } from '@/core/data/DB';
import { errorText } from '@/core/data/errors';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { useOnlineStatus } from '@/core/sync/useOnlineStatus';
import { useNotify } from '@/core/ui/kit/useNotify';
import { SET_FACILITY_AVAILABILITY } from '../api/availability';
import { useTimetablePeriods } from '../hooks/useTimetablePeriods';
import { facilityLessonTimesOf } from '../utils/availability';
import { FACILITY_AVAILABILITY_WORDS, sameTimes } from '../utils/availabilityEditor';
import { COULD_NOT_SAVE_AVAILABILITY, isNetworkFailure, plainWindows } from '../utils/availabilitySave';
import type { AvailabilityTimes } from '../utils/windows';
import { AvailabilityActions } from './AvailabilityActions';
import { FacilityAvailabilityEditor } from './FacilityAvailabilityEditor';
import { RestrictionToggle } from './RestrictionToggle';
import { NoPeriodsNotice } from './NoPeriodsNotice';
import styles from './Availability.module.css';

type FacilityRecord = Record<string, unknown> & { id: string };

/** When one facility can be booked for lessons; embedded in the facility edit screen as well. */
export function FacilityAvailabilityPanel({
  facilityId,
  record = null,
  onSaved,
}: {
  facilityId: string;
  record?: FacilityRecord | null;
  onSaved?: () => void;
}) {
  const client = useApolloClient();
  const online = useOnlineStatus();
  const show = useNotify();
  const read = useLoadFromDB<FacilityRecord>({ store: 'facilities', id: facilityId, pageSize: 1, enabled: !record });
  const { constraints, loading: periodsLoading } = useTimetablePeriods();
  const facility = record ?? read.items.find((item) => String(item.id) === String(facilityId)) ?? null;
  const stored = useMemo(() => facilityLessonTimesOf(facility), [facility]);
  const storedKey = JSON.stringify(stored);
  const [working, setWorking] = useState<AvailabilityTimes>(stored);
  const [saving, setSaving] = useState(false);
  useEffect(() => setWorking(stored), [storedKey]); // eslint-disable-line react-hooks/exhaustive-deps

  if ((!record && read.loading && !facility) || periodsLoading) return <p>Loading availability…</p>;
  if (!facility) return <p>This facility isn&apos;t on this computer yet.</p>;
  if (constraints.length === 0) return <NoPeriodsNotice who="facility" />;

  const changed = !sameTimes(working, stored);
  const keep = async (times: AvailabilityTimes, dirty: boolean) =>
    DB.put(
      'facilities',
      { ...facility, id: facility.id, lessonRestricted: times.restricted, lessonWindows: plainWindows(times.windows) },
      dirty,
    );

  const onSave = async () => {
    setSaving(true);
    const sent = { restricted: working.restricted, windows: plainWindows(working.windows) };
    let saved = false;
    try {
      let offline = !online;
      if (!offline) {
        try {
          const { data } = await client.mutate({
            mutation: SET_FACILITY_AVAILABILITY,
            variables: { input: { id: facility.id, ...sent } },
          });
          const answer = data?.setFacilityAvailability;
          await keep(
            {
              restricted: typeof answer?.restricted === 'boolean' ? answer.restricted : sent.restricted,
              windows: answer?.windows ?? sent.windows,
            },
            false,
          );
          show('success', 'Availability saved');
          saved = true;
        } catch (error) {
          if (!isNetworkFailure(error)) show('error', errorText(error, COULD_NOT_SAVE_AVAILABILITY));
          else offline = true;
        }
      }
      if (offline) {
        try {
          await keep(sent, true);
          show('warning', "Availability saved on this computer. It will be sent when you're back online.");
          saved = true;
        } catch (error) {
          show('error', errorText(error, COULD_NOT_SAVE_AVAILABILITY));
        }
      }
    } finally {
      setSaving(false);
    }
    if (saved) {
      if (!record) void read.reload();
      onSaved?.();
    }
  };

  return (
    <div className={styles.stack}>
      <RestrictionToggle
        label="Only allow lessons at set times"
        on={working.restricted}
        onChange={(restricted) => setWorking({ ...working, restricted })}
        hints={{
          on: 'Class teachers can pick this facility only for periods inside the open times below.',
          off: "Off: class teachers can pick this facility for any period it isn't already booked.",
        }}
      />
      {working.restricted && (
        <FacilityAvailabilityEditor
          constraints={constraints}
          windows={working.windows}
          onChange={(windows) => setWorking({ ...working, windows })}
          disabled={saving}
          words={FACILITY_AVAILABILITY_WORDS}
        />
      )}
      <AvailabilityActions
        online={online}
        changed={changed}
        saving={saving}
        saveText={saving ? 'Saving…' : 'Save availability'}
        onReset={() => setWorking(stored)}
        onSave={() => void onSave()}
      />
    </div>
  );
}

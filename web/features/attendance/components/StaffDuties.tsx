import { useMutation, useQuery } from '@apollo/client';
import { errorText } from '@/core/data/errors';
import { useState } from 'react';
import type { RootState } from '@/core/app/store/store';
import { useAppSelector } from '@/core/app/store/hooks';
import { KitButton, KitDialog, KitField, KitPage, KitTextArea, kitStyles } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { GET_STAFF_DUTIES, SUBMIT_STAFF_DUTY_REPORT } from '../api/staffDuties';
import { dutyDate } from '../utils/staffDuties';
import { DutyStatusBadge } from './AdminStaffDuties';

type Rec = Record<string, any>;
const OWN_DUTIES = { input: { limit: 100, page: 1, sortOrder: 'DESC' } };

function ReportDialog({ duty, onClose, onSent }: { duty: Rec; onClose: () => void; onSent: () => void }) {
  const notify = useNotify();
  const [notes, setNotes] = useState('');
  const [sending, setSending] = useState(false);
  const [submit] = useMutation(SUBMIT_STAFF_DUTY_REPORT);
  const send = async (status: 'COMPLETED' | 'MISSED') => {
    setSending(true);
    try {
      await submit({ variables: { input: { id: duty.id, report: notes, status } } });
      onSent();
    } catch (error) {
      // The dialog stays open with the notes, so the report can be sent again.
      notify('error', errorText(error, "Couldn't save."));
      setSending(false);
    }
  };
  return (
    <KitDialog label={duty.title} onClose={() => !sending && onClose()}>
      <h2 className={kitStyles.modalTitle}>{duty.title}</h2>
      <div className={kitStyles.modalBody}>
        {duty.description && <p>{duty.description}</p>}
        {duty.location && <p>{duty.location}</p>}
        <KitField label="Notes on how this duty went (optional)">
          <KitTextArea rows={3} value={notes} onChange={(e) => setNotes(e.target.value)} />
        </KitField>
      </div>
      <div className={kitStyles.modalFoot}>
        <KitButton disabled={sending} onClick={() => void send('COMPLETED')}>
          Mark Complete
        </KitButton>
        <KitButton kind="danger" disabled={sending} onClick={() => void send('MISSED')}>
          Mark Missed
        </KitButton>
        <KitButton kind="ghost" disabled={sending} onClick={onClose}>
          Cancel
        </KitButton>
      </div>
    </KitDialog>
  );
}

const whenText = (duty: Rec) =>
  [
    dutyDate(duty.date),
    duty.startTime ? ` · ${duty.startTime}` : '',
    duty.endTime ? `–${duty.endTime}` : '',
    duty.location ? ` · ${duty.location}` : '',
  ].join('');

/** A staff member's own duties, each reported as done or missed; the person comes from the state store. */
export function StaffDuties({ staffSelector }: { staffSelector: (state: RootState) => { id?: unknown } | null }) {
  const person = useAppSelector(staffSelector);
  const known = typeof person?.id === 'string' && person.id !== '';
  const query = useQuery(GET_STAFF_DUTIES, { variables: OWN_DUTIES, skip: !known, fetchPolicy: 'cache-and-network' });
  const [reporting, setReporting] = useState<Rec | null>(null);
  const duties: Rec[] = query.data?.staffDuties?.items ?? [];
  return (
    <KitPage title="My Duties" hint="Duties assigned to you by admin">
      {query.loading && duties.length === 0 ? (
        <p>Loading…</p>
      ) : duties.length === 0 ? (
        <p>No duties assigned yet</p>
      ) : (
        <ul aria-label="My duties">
          {duties.map((duty) => (
            <li key={duty.id} aria-label={`${duty.title} ${dutyDate(duty.date)}`}>
              <strong>{duty.title}</strong>
              <div>{whenText(duty)}</div>
              {duty.report && <div>{duty.report}</div>}
              <DutyStatusBadge duty={duty} />
              {(duty.status === 'SCHEDULED' || duty.status === 'IN_PROGRESS') && (
                <KitButton kind="ghost" onClick={() => setReporting(duty)}>
                  Report
                </KitButton>
              )}
            </li>
          ))}
        </ul>
      )}
      {reporting && (
        <ReportDialog
          duty={reporting}
          onClose={() => setReporting(null)}
          onSent={() => {
            setReporting(null);
            void query.refetch();
          }}
        />
      )}
    </KitPage>
  );
}

export function TeacherDuties() {
  return <StaffDuties staffSelector={(state) => state.teacher.teacher} />;
}

export function NonTeachingStaffDuties() {
  return <StaffDuties staffSelector={(state) => state.nonTeachingStaff.nonTeachingStaff} />;
}

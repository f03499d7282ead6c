import { CONTINUITY_PHASES, type ContinuityPhase } from '@qen/contract';
import { useState } from 'react';
import { useNavigate, useParams } from 'react-router-dom';
import { OptionalScreen } from '@/core/app/routes/RegisteredScreen';
import { useAppSelector } from '@/core/app/store/hooks';
import { KitBadge, KitButton, KitPage } from '@/core/ui/compact/kit';
import { formatDate, useNotify } from '@/core/ui/compact/kitHelpers';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { SaveToMemoryButton } from '@/features/memory';
import { useAffectedNames } from '../hooks/useAffectedNames';
import { useContinuity } from '../hooks/useContinuity';
import type { ChecklistItem, Incident } from '../types';
import { exportIncidentPdf } from '../utils/exportIncidentPdf';
import { STATUS_TONE, recoveryLeft, statusWords } from '../utils/incidentText';
import { AddItemDialog } from './AddItemDialog';
import { ChecklistPanel } from './ChecklistPanel';
import { CloseIncidentDialog } from './CloseIncidentDialog';
import { EditIncidentDialog } from './EditIncidentDialog';
import { IncidentLog } from './IncidentLog';
import { ItemNoteDialog } from './ItemNoteDialog';
import styles from './Continuity.module.css';

export interface ContinuityIncidentPageProps {
  local?: boolean;
  base: string;
}

type Open =
  | { kind: 'note'; item: ChecklistItem }
  | { kind: 'add'; phase: ContinuityPhase }
  | { kind: 'close' }
  | { kind: 'edit' }
  | { kind: 'cover'; teacherId: string }
  | null;

const SERVER_ID = /^[0-9a-f]{24}$/;
const today = () => {
  const d = new Date();
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
};
const stripMarkup = (text: string) => text.replace(/[<>&]/g, '');

/** One incident: its checklist, what it affects, its log, and the steps a manager may take. */
export function ContinuityIncidentPage({ local = false, base }: ContinuityIncidentPageProps) {
  const { id } = useParams();
  const navigate = useNavigate();
  const notify = useNotify();
  const continuity = useContinuity({ local });
  const incident = continuity.incidents.find((i) => i.id === id) ?? null;
  const names = useAffectedNames(incident?.affected ?? null, local);
  const schoolName = useAppSelector((state) => state.school.school?.name) as string | undefined;
  const [open, setOpen] = useState<Open>(null);
  const [printing, setPrinting] = useState(false);
  const back = () => navigate(base);

  if (!incident) {
    return (
      <KitPage
        title="School Continuity"
        actions={
          <KitButton kind="ghost" onClick={back}>
            Back to incidents
          </KitButton>
        }
      >
        <p>{continuity.loading ? 'Loading…' : "That incident isn't on this computer."}</p>
      </KitPage>
    );
  }

  const { actions, canManage, isOnline } = continuity;
  const isOpen = incident.status !== 'CLOSED';
  const editable = canManage && isOpen;
  const left = incident.openRecoveryItems ?? 0;
  const act = (run: (i: Incident) => Promise<Incident | null>) => run(incident);

  const printPdf = async () => {
    setPrinting(true);
    try {
      await exportIncidentPdf({
        schoolName,
        incident,
        classNames: names.classNames,
        staffNames: names.staffPeople.map((p) => p.name),
      });
    } catch (error) {
      console.error('[continuity] PDF record not made:', error);
      notify('error', 'The PDF could not be made.');
    } finally {
      setPrinting(false);
    }
  };

  const markOver = async () => {
    if (await confirmDialog('Mark the incident over and start recovery?', { confirmLabel: 'Start recovery' }))
      await act((i) => actions.setStatus(i, 'RECOVERING'));
  };

  const canPlanCover = local && isOpen && incident.kinds.includes('STAFF_SHORTAGE') && isOnline;
  const started = `${incident.kindLabels.join(', ')} · started ${formatDate(incident.startedAt, true)}${
    incident.startedByName ? ` by ${incident.startedByName}` : ''
  }`;

  return (
    <KitPage
      title={incident.title}
      hint={started}
      actions={
        <>
          <KitButton kind="ghost" onClick={back}>
            All incidents
          </KitButton>
          <KitButton kind="ghost" onClick={() => void printPdf()} disabled={printing}>
            PDF record
          </KitButton>
          {!isOpen && SERVER_ID.test(incident.id) && isOnline && (
            <SaveToMemoryButton
              about={{ model: 'ContinuityIncident', id: incident.id, label: incident.title }}
              defaults={{
                title: `Lesson from: ${incident.title}`,
                kind: 'LESSON_LEARNED',
                body: incident.summary ? `<p>${stripMarkup(incident.summary)}</p>` : '',
              }}
            />
          )}
          {editable && local && (
            <KitButton kind="ghost" onClick={() => setOpen({ kind: 'edit' })}>
              Edit
            </KitButton>
          )}
          {editable && incident.status === 'ACTIVE' && (
            <KitButton kind="ghost" onClick={() => void markOver()}>
              Mark over
            </KitButton>
          )}
          {editable && (
            <KitButton
              kind={incident.status === 'RECOVERING' ? 'primary' : 'ghost'}
              onClick={() => setOpen({ kind: 'close' })}
            >
              Close
            </KitButton>
          )}
        </>
      }
    >
      <p className={styles.statusLine}>
        <KitBadge tone={STATUS_TONE[incident.status]}>{statusWords(incident.status)}</KitBadge>
        {incident.status === 'RECOVERING' && <span>{recoveryLeft(left)}</span>}
        {local && !isOnline && <span> · No connection: changes are kept on this computer.</span>}
      </p>
      {incident.summary && (
        <section className={styles.section} aria-label="Summary">
          <h3 className={styles.sectionTitle}>Summary</h3>
          <p className={styles.summary}>{incident.summary}</p>
        </section>
      )}
      {CONTINUITY_PHASES.map(([phase]) => (
        <ChecklistPanel
          key={phase}
          phase={phase}
          items={incident.checklist.filter((i) => i.phase === phase)}
          base={base}
          editable={editable}
          onTick={(item, done) => void act((i) => actions.tick(i, item.key, done))}
          onNote={(item) => setOpen({ kind: 'note', item })}
          onAdd={(p) => setOpen({ kind: 'add', phase: p })}
        />
      ))}
      <section className={styles.panel} aria-label="Affected">
        <h3 className={styles.sectionTitle}>Affected</h3>
        <p>Classes: {names.classNames.length ? names.classNames.join(', ') : 'None recorded'}</p>
        <p>
          Staff:{' '}
          {names.staffPeople.length === 0
            ? 'None recorded'
            : names.staffPeople.map((person, index) => (
                <span key={person.id}>
                  {index > 0 && ', '}
                  {person.name}
                  {canPlanCover && person.isTeacher && (
                    <>
                      {' '}
                      <KitButton kind="ghost" onClick={() => setOpen({ kind: 'cover', teacherId: person.id })}>
                        Plan cover
                      </KitButton>
                    </>
                  )}
                </span>
              ))}
        </p>
        <p>Devices: {incident.affected.devices.length ? incident.affected.devices.join(', ') : 'None recorded'}</p>
      </section>
      <IncidentLog
        log={incident.log}
        open={isOpen}
        canManage={canManage}
        local={local}
        onAdd={(text, kind) => act((i) => actions.addNote(i, text, kind))}
      />
      {open?.kind === 'note' && (
        <ItemNoteDialog
          item={open.item}
          onClose={() => setOpen(null)}
          onSave={(note) => act((i) => actions.tick(i, open.item.key, open.item.done, note))}
        />
      )}
      {open?.kind === 'add' && (
        <AddItemDialog
          phase={open.phase}
          onClose={() => setOpen(null)}
          onSave={(label) => act((i) => actions.addItem(i, label, open.phase))}
        />
      )}
      {open?.kind === 'close' && (
        <CloseIncidentDialog
          openRecoveryItems={left}
          summary={incident.summary}
          onClose={() => setOpen(null)}
          onSave={(summary) => act((i) => actions.setStatus(i, 'CLOSED', summary))}
        />
      )}
      {open?.kind === 'edit' && (
        <EditIncidentDialog
          incident={incident}
          classChoices={names.classChoices}
          staffChoices={names.staffChoices}
          onClose={() => setOpen(null)}
          onSave={(input) => act((i) => actions.update(i, input))}
        />
      )}
      {open?.kind === 'cover' && (
        <OptionalScreen
          name="CoverPlanDialog"
          props={{ teacherId: open.teacherId, date: today(), onClose: () => setOpen(null) }}
        />
      )}
    </KitPage>
  );
}

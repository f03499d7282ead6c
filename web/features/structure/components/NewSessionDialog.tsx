import { useState } from 'react';
import { KitButton, KitInput, KitModal } from '@/core/ui/compact/kit';
import { EDUCATION_SYSTEM_PRESETS, type EducationSystem } from '../utils/educationSystem';
import { newSessionDescription } from '../utils/sessionManagement';
import { EducationSystemBuilder } from './EducationSystemBuilder';
import styles from './AdminSessions.module.css';

export interface NewSessionDialogProps {
  /** The school's own system name, shown as "(current)" until another is chosen. */
  currentSystem: string | null;
  onCreate: (year: number, description: string, system: EducationSystem | null) => Promise<boolean>;
  onClose: () => void;
}

/** "New Academic Session": the start year, a description and, optionally, another education system. */
export function NewSessionDialog({ currentSystem, onCreate, onClose }: NewSessionDialogProps) {
  const thisYear = new Date().getFullYear();
  const [year, setYear] = useState<number | ''>(thisYear);
  const [description, setDescription] = useState(newSessionDescription(thisYear));
  const [system, setSystem] = useState<EducationSystem | null>(null);
  const [choosing, setChoosing] = useState(false);
  const [building, setBuilding] = useState(false);
  const [creating, setCreating] = useState(false);

  const systemName = system?.system ?? (currentSystem ? `${currentSystem} (current)` : 'Not set');
  const create = async () => {
    if (year === '') return;
    setCreating(true);
    const created = await onCreate(year, description, system);
    setCreating(false);
    if (created) onClose();
  };

  return (
    <>
      <KitModal
        title="New Academic Session"
        onClose={() => !creating && onClose()}
        outsideCloses
        footer={
          <>
            <KitButton kind="ghost" onClick={onClose} disabled={creating}>
              Cancel
            </KitButton>
            <KitButton onClick={() => void create()} disabled={creating}>
              {creating ? 'Creating…' : 'Create Session'}
            </KitButton>
          </>
        }
      >
        <label className={styles.field}>
          <span>Academic Year (Start Year)</span>
          <KitInput
            type="number"
            min={2000}
            max={2100}
            value={String(year)}
            onChange={(event) => {
              const typed = event.target.value === '' ? '' : Number(event.target.value);
              setYear(typed);
              if (typed !== '') setDescription(newSessionDescription(typed));
            }}
          />
        </label>
        <label className={styles.field}>
          <span>Description</span>
          <KitInput value={description} onChange={(event) => setDescription(event.target.value)} />
        </label>
        <div className={styles.field}>
          <span>Education System</span>
          <div className={styles.line}>
            <strong>{systemName}</strong>
            <KitButton kind="ghost" onClick={() => setChoosing(!choosing)}>
              Change
            </KitButton>
          </div>
          {system && (
            <p className={styles.muted}>
              This session&apos;s terms will be generated from {system.system} instead — the school&apos;s education
              system will be updated too. Existing classes and subjects are not affected.
            </p>
          )}
        </div>
        {choosing && (
          <div className={styles.systems} role="group" aria-label="Choose an education system">
            <h4 className={styles.subhead}>Choose an education system</h4>
            {EDUCATION_SYSTEM_PRESETS.map((preset) => (
              <KitButton
                kind="ghost"
                key={preset.system}
                onClick={() => {
                  setSystem(preset);
                  setChoosing(false);
                }}
              >
                {preset.system}
              </KitButton>
            ))}
            <KitButton kind="ghost" onClick={() => setBuilding(true)}>
              Create yours
            </KitButton>
          </div>
        )}
      </KitModal>
      {building && (
        <EducationSystemBuilder
          onSave={(built) => {
            setSystem(built);
            setBuilding(false);
            setChoosing(false);
          }}
          onCancel={() => setBuilding(false)}
        />
      )}
    </>
  );
}

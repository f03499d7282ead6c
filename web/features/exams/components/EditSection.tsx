import { useState } from 'react';
import { titleCase } from '@/core/format/textCase';
import { KitButton, KitDialog, KitField, KitInput, KitSelect } from '@/core/ui/compact/kit';
import { Menu } from '@/core/ui/kit/Menu';
import { RichTextEditor } from '@/core/ui/richText/RichTextEditor';
import { SECTION_TYPES, clampElectiveCount, electiveQuestionCount, sectionTitle } from '../utils/questionEditor';
import type { QuestionSection } from '../utils/questionSet';
import { Tip } from './Tip';
import kit from '@/core/ui/compact/kit.module.css';
import styles from './QuestionEditor.module.css';

const INSTRUCTIONS_TIP =
  "Use this field to create a general instruction that applies to all questions in this section. This instruction will appear at the top of the section and guide students as they answer each question. For example: 'Answer all questions in this section. Choose the most appropriate option for each.'";

export interface EditSectionProps {
  section: QuestionSection;
  position: number;
  isNew: boolean;
  onSave: (section: QuestionSection) => void;
  onDelete?: () => void;
  onClose: () => void;
}

/** The section dialog: name, type, elective count, instructions and passage. */
export function EditSection({ section, position, isNew, onSave, onDelete, onClose }: EditSectionProps) {
  const electives = electiveQuestionCount(section);
  const [name, setName] = useState(section.name ?? '');
  const [type, setType] = useState(String(section.type || 'MCQ'));
  const [elective, setElective] = useState(() => clampElectiveCount(section.electiveAnswerCount ?? 0, electives));
  const [instructions, setInstructions] = useState(section.instructions ?? '');
  const [mode, setMode] = useState<'Text' | 'Image'>(section.passageImage ? 'Image' : 'Text');
  const [passage, setPassage] = useState(section.passage ?? '');
  const [image, setImage] = useState(section.passageImage ?? '');
  const [showUpload, setShowUpload] = useState(false);
  const title = sectionTitle({ name }, position);
  return (
    <KitDialog className={`${kit.modal} ${styles.wide}`} label="Section" onClose={onClose}>
      <div className={styles.sectionHead}>
        <h2 className={kit.modalTitle}>{title}</h2>
        <div className={styles.menu}>
          {!isNew && onDelete && (
            <KitButton kind="danger" onClick={onDelete}>
              Delete Section
            </KitButton>
          )}
          <KitButton kind="ghost" onClick={onClose}>
            Close
          </KitButton>
        </div>
      </div>
      <div className={styles.grid}>
        <KitField label="Section Name ">
          <KitInput value={name} placeholder="Untitled Section" onChange={(e) => setName(e.target.value)} />
        </KitField>
        <KitField label="Question type ">
          <KitSelect
            value={type}
            options={SECTION_TYPES.map((t) => [t, titleCase(t.replace(/_/g, ' '))] as const)}
            onChange={(e) => setType(e.target.value)}
          />
        </KitField>
        <KitField
          label="Elective questions to answer "
          hint={`of ${electives} elective question${electives === 1 ? '' : 's'} in this section`}
        >
          <KitInput
            type="number"
            min={0}
            max={electives}
            value={elective}
            onChange={(e) => setElective(clampElectiveCount(e.target.value, electives))}
          />
        </KitField>
      </div>
      <h3>
        Instructions <span className={styles.note}>(Optional)</span>
        <Tip text={INSTRUCTIONS_TIP} />
      </h3>
      <RichTextEditor state={instructions} onChange={setInstructions} label="Section instructions" />
      <h3>
        Passage <span className={styles.note}>(Optional)</span>
      </h3>
      <KitSelect
        aria-label="Passage kind"
        value={mode}
        options={[
          ['Text', 'Text'],
          ['Image', 'Image'],
        ]}
        onChange={(e) => setMode(e.target.value as 'Text' | 'Image')}
      />
      {mode === 'Text' ? (
        <RichTextEditor state={passage} onChange={setPassage} label="Passage" />
      ) : (
        <div>
          <Menu
            text={image ? 'Change passage image' : 'Upload passage image'}
            showUpload={showUpload}
            onClick={() => setShowUpload((v) => !v)}
            showUploadHandler={() => setShowUpload((v) => !v)}
            image={image || null}
            addHandler={(picked) => {
              setImage(picked);
              setShowUpload(false);
            }}
            cancelHandler={() => setShowUpload(false)}
          />
          {image && <img src={image} alt="Section passage" style={{ maxWidth: '20rem' }} />}
        </div>
      )}
      <div className={kit.modalFoot}>
        <KitButton kind="ghost" onClick={onClose}>
          Cancel
        </KitButton>
        <KitButton
          onClick={() =>
            onSave({
              ...section,
              name,
              instructions,
              type,
              electiveAnswerCount: elective,
              passage: mode === 'Text' ? passage : '',
              passageImage: mode === 'Image' ? image : '',
            })
          }
        >
          Add Section
        </KitButton>
      </div>
    </KitDialog>
  );
}

// What other areas use of the people records: the staff forms' shared pieces.
export { StaffTitleInput, type StaffTitleInputProps } from './components/StaffTitleInput';
export { StaffPermissionsEditor, type StaffPermissionsEditorProps } from './components/StaffPermissionsEditor';
export { StaffEmailConfirmation } from './components/StaffEmailConfirmation';
export { saveStaffOffline } from './utils/saveStaffOffline';
export { useStaffSectionSave, type StaffSectionSaveOptions } from './hooks/useStaffSectionSave';
export { STAFF_PERMISSION_OPTIONS, DUTY_PERMISSION_OPTIONS } from './utils/staffPermissions';
export { EMPLOYMENT_TYPES, SEXES, TEACHER_DEPARTMENTS } from './utils/newTeacher';
// The detail pages' cards, fields and chips, which the facility detail page shows too.
export { DetailChip, DetailField, DetailSection, type ChipTone } from './components/StaffDetailParts';
// The student page's disciplinary dialogs change the student and read its parents' links.
export { UPDATE_STUDENT } from './api/studentDocuments';
export { GET_PARENT_STUDENT_LINKS } from './api/parentLinks';
// The staff desk's terminal reports choose a class from every section of the school.
export { CLASS_SECTION_OPTIONS } from './api/studentRecords';
// Windows of other areas that pick one student from this computer's store.
export { StudentSearchPicker, type StudentSearchPickerProps } from './components/StudentSearchPicker';
export { pickedStudentText, searchesStudents, type PickedStudent } from './utils/studentPick';
